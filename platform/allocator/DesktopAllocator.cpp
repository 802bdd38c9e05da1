// The options of jemalloc for the programs that link DesktopAllocator; jemalloc
// reads this variable of the program as it starts.
//
// Its blocks lie on huge pages (2 MiB) where the system grants them: a large
// fill takes its memory a huge page at a time instead of 4 KiB at a time, and
// every first touch of a page costs a fault, which a virtual machine makes dear.
extern "C" const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:always";
