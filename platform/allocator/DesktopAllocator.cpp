// The options of jemalloc for the programs that link DesktopAllocator; jemalloc
// reads this variable of the program as it starts.
//
// A closed list leaves its pages with the allocator, which gives them back to
// the system only as later calls pass its decay time (10 s); a program waiting
// for its operator makes few calls, and a closed list of a year's charge
// records could keep 90 MB for good. The background thread gives them back on
// its own. Huge pages stay off: thp took a third off that list's fill but
// kept 30 MB more after it closed, metadata_thp kept 11 MB more and gained
// nothing (bench/ListMemoryBench).
extern "C" const char* malloc_conf;
const char* malloc_conf = "background_thread:true";
