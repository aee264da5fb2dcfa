// The nucleus table with lead added, for the fifth-nucleus test build only;
// core/scene_constants.h includes it in place of its own table.
inline constexpr NucleusData nucleusData[] = {
    {29, "Kupfer", 6, 6}, {47, "Silber", 8, 9}, {78, "Platin", 12, 15}, {79, "Gold", 14, 16}, {82, "Blei", 13, 17},
};
