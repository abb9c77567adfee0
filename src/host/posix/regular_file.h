#pragma once

#include <sys/stat.h>

#include "host/file_stamp.h"

// Opens a game file for reading as the game reads them: a link is not followed and a
// pipe under a game file's name is not waited on. Returns the descriptor with `info`
// filled, or -1 (nothing left open) unless it is a regular file.
int openRegularFile(const char* path, struct stat& info);

// The stamp that `info` gives (the size left 0 for a folder).
FileStamp stampOf(const struct stat& info);
