<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<!-- The English plural forms of the source texts: a text counted with %n
     (or with %1 standing for the formatted count) names the plural once. -->
<TS version="2.1" language="en">
<context>
    <name>MainWindow</name>
    <message numerus="yes">
        <source>%1 Archive(s)</source>
        <translation>
            <numerusform>%1 Archive</numerusform>
            <numerusform>%1 Archives</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 Photo(s)</source>
        <translation>
            <numerusform>%1 Photo</numerusform>
            <numerusform>%1 Photos</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UnpackResultsDialog</name>
    <message numerus="yes">
        <source>%1 photo(s)</source>
        <translation>
            <numerusform>%1 photo</numerusform>
            <numerusform>%1 photos</numerusform>
        </translation>
    </message>
</context>
</TS>
