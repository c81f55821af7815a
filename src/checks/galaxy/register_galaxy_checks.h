#pragma once
// Makes the galaxy check scene known to the scene files.
void register_galaxy_checks();
