// The nucleus table with lead added, for the fifth-nucleus test build only;
// core/scene_constants.h includes it in place of its own table.
inline constexpr NucleusData nucleusData[] = {
    {29, "Kupfer", 6, 6, 128'000.0}, {47, "Silber", 8, 9, 144'500.0}, {78, "Platin", 12, 15, 138'500.0},
    {79, "Gold", 14, 16, 144'000.0}, {82, "Blei", 13, 17, 175'000.0},
};
