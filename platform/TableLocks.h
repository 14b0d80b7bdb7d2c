// File locks of the table files that nothing else in the process can drop.
//
// SQLite coordinates its connections with POSIX record locks, and Linux drops every POSIX lock a process
// holds on a file as soon as the process closes any descriptor of that file: a file dialog sniffing the
// type of "Log10_Main.db", a probe, a copy. Another program opening the log then finds it unlocked,
// checkpoints and deletes the write-ahead log under our feet, and what we save next is lost.
//
// InstallTableLocks redirects SQLite's locking calls to open-file-description locks, taken through one
// descriptor per file that is kept while any lock on the file is held. They conflict with the POSIX
// locks of other programs exactly as SQLite's own do, are shared by all connections of this process the
// way SQLite expects, and belong to that one descriptor, so closing any other descriptor leaves them.
#pragma once

namespace vexta {

// Idempotent; the table layer calls it before its first connection.
void InstallTableLocks();

// Whether the locks are in place (false only where the kernel lacks open-file-description locks).
bool TableLocksInstalled();

}  // namespace vexta
