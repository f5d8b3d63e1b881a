// libScrivanEx.so is scrivan_core as a whole; this unit only names it.
#include <ScrivanEx.h>
