#pragma once
// The four global services in their one lifetime: made in start-up order (`Api`, `GameState`,
// `UI`, `Pace`) and freed in the reverse order, so nothing is used after it is gone. `Api` goes
// last and aborts the replies still under way, which lets every awaiting coroutine end; each
// service's `instance()` is gone (its `exists()` false) once it is freed.
//
// Owned by main (and by tests that want the whole set) for the program's run, after the
// application object exists and before it goes. Main thread only.
class Services {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
};
