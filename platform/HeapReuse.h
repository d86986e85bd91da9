#pragma once
// How the program's heap treats freed memory.

namespace platform {

// A pickup frees a few hundred kilobytes after every message and asks for them again for the
// next: left to its defaults the C library hands that memory back to the system and takes it
// again each time, one system call and a page fault per page. This keeps up to a few megabytes of
// freed memory for reuse and gives blocks of a megabyte or more their own mapping, so a large
// message's buffers still go back to the system as soon as they are freed. Called once, first.
void keepFreedMemoryForReuse();

} // namespace platform
