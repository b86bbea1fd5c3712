#pragma once

namespace platform {

// Keeps the memory a big reply frees for the next one instead of handing it back to the system
// at once. A league of thousands of fixtures is read into tens of megabytes that are freed when
// the next league comes; memory handed back must be faulted in again page by page, which on a
// virtual machine cost more than reading the league itself. The program keeps at most what
// its biggest reply needed, plus a bounded margin.
void KeepFreedMemoryForReuse();

} // namespace platform
