#pragma once
// The program's registrations: every screen and view by its path in the view registry, and the
// entries of the kit's opener table that the libraries linked here provide. Called once by main
// and by the test mains that host screens or views, before the root screen starts. Main thread.
void register_views();
