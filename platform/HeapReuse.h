#pragma once
// How the program's heap treats freed memory.

namespace platform {

// A pickup frees a few hundred kilobytes after every message and asks for them again for the
// next: left to its defaults the C library hands that memory back to the system and takes it
// again each time, one system call and a page fault per page. This keeps up to a few megabytes of
// freed memory for reuse and gives blocks of a megabyte or more their own mapping, so a large
// message's buffers still go back to the system as soon as they are freed. Called once, first.
void keepFreedMemoryForReuse();

// Hands the freed memory of every thread's heap back to the system. A page of megabytes is
// parsed into millions of small blocks, which no threshold above returns once they are freed:
// called after such a page is dropped, so memory the preview no longer needs is not kept.
void giveBackFreedMemory();

} // namespace platform
