// The page's program: the edition's form over the portable core, for as long as the page is
// open. main is the only call the page ever makes into it.
#include "app/web/webservices.h"

int main() {
    using namespace ostavel;
    web::PageWindow window;
    SeededRandom random;
    web::PerformanceClock clock;
    web::PagePump pump;
    web::WebAudioBeeper beeper;
    // The page was built with the texts the load handler writes, so they stand from the first
    // paint, long before the program has loaded.
    Form form(thisEdition, window, {random, clock, pump, beeper});
    pump.run(form);
}
