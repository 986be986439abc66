// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct CliArguments;

// `pictrove-cli undo [--list] [RUN] [--dry-run] [--yes]`
int RunUndoCommand(const CliArguments& arguments);
