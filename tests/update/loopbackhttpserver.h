// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// A tiny HTTP server on 127.0.0.1 for the tests: answers every GET with the
// status and body it was given, and records the requests it read. It runs on
// the test's thread; the code under test processes its events while it waits.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    LoopbackHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::Accept);
    }

    QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    void SetAnswer(int status, const QByteArray& body)
    {
        m_status = status;
        m_body = body;
    }
    // Sends the head and body but keeps the connection open, announcing
    // more bytes than it sends, and calls sent once the bytes are written.
    void HoldConnectionOpen(std::function<void()> sent)
    {
        m_hold = true;
        m_sent = std::move(sent);
    }

    const QList<QByteArray>& Requests() const { return m_requests; }

private:
    void Accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        }
    }

    void Read(QTcpSocket* socket)
    {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        m_requests.append(pending);
        pending.clear();

        const qint64 announced = m_hold ? m_body.size() + 100000 : m_body.size();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_status) + " Answer\r\n"
            + "Content-Type: text/plain; charset=utf-8\r\n"
            + "Content-Length: " + QByteArray::number(announced) + "\r\n";
        head += m_hold ? "\r\n" : "Connection: close\r\n\r\n";
        socket->write(head + m_body);
        if (m_hold) {
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
                if (socket->bytesToWrite() == 0 && m_sent)
                    std::exchange(m_sent, nullptr)();
            });
        } else {
            socket->disconnectFromHost();
        }
    }

    QTcpServer m_server;
    int m_status = 200;
    QByteArray m_body;
    bool m_hold = false;
    std::function<void()> m_sent;
    QList<QByteArray> m_requests;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
