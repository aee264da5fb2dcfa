#include "tools/auswertung/cli.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "core/app.h"
#include "files/slot_format.h"
#include "files/slot_io.h"
#include "platform/null_platform.h"
#include "platform/png_writer.h"
#include "platform/text.h"
#include "sim/trajectory.h"
#include "tools/auswertung/geiger_marsden.h"
#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/picture.h"
#include "tools/auswertung/plots.h"
#include "tools/auswertung/report.h"

namespace kf {

namespace {

const char* const usage =
    "kernflug-auswertung: Zahlen und Bilder zu den Linien von Kernflug\n"
    "\n"
    "Aufruf:\n"
    "  kernflug-auswertung tabelle DATEI [--csv]\n"
    "  kernflug-auswertung reihe --teilchen alpha|elektron --kern Kupfer|Silber|Platin|Gold\n"
    "                            --vx V --p VON:BIS:SCHRITT [--csv] [--bild DATEI.png]\n"
    "  kernflug-auswertung streuung --teilchen alpha|elektron --kern Kupfer|Silber|Platin|Gold\n"
    "                               --vx V [--csv] [--bild DATEI.png]\n"
    "  kernflug-auswertung geiger-marsden [--kern Gold|Silber] [--csv] [--bild DATEI.png]\n"
    "  kernflug-auswertung bild DATEI AUSGABE.png|.pdf|.svg [--ansicht oben|schraeg]\n"
    "                           [--nur-feld] [--druck] [--skalierung N]\n"
    "  kernflug-auswertung --help\n"
    "\n"
    "tabelle   eine Zeile je Linie einer Kernflug-Datei (Kernflug.001 ... Kernflug.009):\n"
    "          Streuwinkel und kleinster Abstand zum Kern für die Linie des Programms\n"
    "          und für die exakte Coulomb-Bahn im selben Zeichenfeld, die Energieänderung\n"
    "          der Simulation, der asymptotische Rutherford-Winkel und daneben die realen\n"
    "          Werte: Winkel und kleinster Abstand eines echten Teilchens mit der angezeigten\n"
    "          Energie und demselben p (e²/4πε₀ = 1,44 MeV·fm).\n"
    "reihe     dieselben Spalten für eine Reihe von Stoßparametern p (in fm, -231 bis 231);\n"
    "          --bild zeichnet den Streuwinkel über p.\n"
    "streuung  ein Strahl von p = -231 bis 231 fm in Schritten von 0,5 fm, jeder Schuss mit |p|\n"
    "          gewichtet (ein runder Strahl): Anzahl je 10°-Klasse neben dem\n"
    "          1/sin^4(θ/2)-Gesetz und den realen Winkeln; --bild zeichnet das Histogramm.\n"
    "geiger-marsden\n"
    "          die Szintillationen von Geiger und Marsden 1913 (Phil. Mag. 25, 604) für Gold\n"
    "          (Vorgabe) oder Silber: Winkel, Anzahl, Anzahl mal sin^4(φ/2), daneben das\n"
    "          angepasste 1/sin^4(φ/2)-Gesetz und der Strahl des Programms (α-Teilchen,\n"
    "          vx 50 %) je Raumwinkel; --bild zeichnet alle drei mit logarithmischer Achse.\n"
    "bild      die Zeichnung, wie Kernflug sie nach dem Laden der Datei zeigt, als PNG;\n"
    "          endet AUSGABE auf .pdf oder .svg, als Vektorbild des Zeichenfelds (jede Linie\n"
    "          ein Linienzug durch die Rechenpunkte des Programms, 1 fm = 1 pt).\n"
    "\n"
    "Optionen von bild:\n"
    "  --nur-feld       nur das Zeichenfeld (467 x 468 Punkte) mit Maßstab in fm und den\n"
    "                   Namen der Achsen.\n"
    "  --druck          für Papier: weiß statt türkis, Weiß, Gelb und Hellgrau dunkler,\n"
    "                   der Kern mit schwarzem Rand.\n"
    "  --skalierung N   jeder Punkt als N x N Punkte (N von 1 bis 8), nur für PNG.\n"
    "\n"
    "--vx ist die Anfangsgeschwindigkeit in Prozent von 3,0E7 m/s (1 bis 100).\n"
    "--csv schreibt die Tabelle mit Komma als Trennzeichen und Dezimalpunkt.\n"
    "Gerechnet wird in der Ansicht von oben. »ungenau« heißt: der Energiefehler der\n"
    "Simulation liegt über 1 % (fester Zeitschritt dicht am Kern).\n"
    "\n"
    "Rückgabewert: 0 fertig, 1 Ausgabe nicht schreibbar, 2 falsche Eingabe.\n";

const char* const helpHint = "Hilfe: kernflug-auswertung --help\n";

constexpr double pLimit = kf::physics::maxImpactParameter;
constexpr std::size_t maxSeriesLines = 10000;

struct BadInput {
    std::string message;
};

struct OutputFailed {
    std::string message;
};

std::string quoted(const std::string& text) { return "»" + text + "«"; }

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;

    std::optional<std::string> value(const std::string& name) const {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    const std::string& required(const std::string& name) const {
        const auto it = values.find(name);
        if (it == values.end()) throw BadInput{"Die Option --" + name + " fehlt."};
        return it->second;
    }
    bool flag(const std::string& name) const { return flags.count(name) > 0; }
};

struct Options {
    std::set<std::string> withValue;
    std::set<std::string> flags;
};

Arguments parseArguments(const std::vector<std::string>& args, std::size_t first, const Options& options) {
    Arguments parsed;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            parsed.positional.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> value;
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.erase(eq);
        }
        if (options.flags.count(name)) {
            if (value) throw BadInput{"Die Option --" + name + " nimmt keinen Wert."};
            parsed.flags.insert(name);
            continue;
        }
        if (!options.withValue.count(name)) throw BadInput{"Unbekannte Option " + quoted(arg) + "."};
        if (!value) {
            if (i + 1 >= args.size()) throw BadInput{"Die Option --" + name + " braucht einen Wert."};
            value = args[++i];
        }
        if (parsed.values.count(name)) throw BadInput{"Die Option --" + name + " ist doppelt angegeben."};
        parsed.values[name] = *value;
    }
    return parsed;
}

void expectPositional(const Arguments& args, std::size_t count, const char* missing) {
    if (args.positional.size() < count) throw BadInput{missing};
    if (args.positional.size() > count) throw BadInput{"Überzählige Angabe " + quoted(args.positional[count]) + "."};
}

// Accepts a decimal comma as well: the numbers of German worksheets have one.
std::optional<double> parseNumber(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

ParticleType parseParticle(const std::string& text) {
    const std::string name = lowered(text);
    if (name == "alpha") return particleTable(2);
    if (name == "elektron") return particleTable(1);
    throw BadInput{"--teilchen: " + quoted(text) + " ist kein Teilchen (alpha oder elektron)."};
}

NucleusType parseNucleus(const std::string& text) {
    for (int i = 1; i <= 4; ++i)
        if (lowered(utf8FromCp437(nucleusTable(i).name)) == lowered(text)) return nucleusTable(i);
    throw BadInput{"--kern: " + quoted(text) + " ist kein Kern (Kupfer, Silber, Platin oder Gold)."};
}

// The range the parameter dialog accepts.
double parseVx(const std::string& text) {
    const auto vx = parseNumber(text);
    if (!vx || *vx < 1.0 || *vx > 100.0)
        throw BadInput{"--vx: " + quoted(text) + " ist keine Zahl von 1 bis 100 (Prozent von 3,0E7 m/s)."};
    return *vx;
}

std::vector<double> parsePRange(const std::string& text) {
    const BadInput bad{"--p: " + quoted(text) +
                       " ist kein Bereich VON:BIS:SCHRITT in fm mit -231 <= VON <= BIS <= 231 und SCHRITT > 0."};
    const std::size_t a = text.find(':');
    const std::size_t b = a == std::string::npos ? a : text.find(':', a + 1);
    if (b == std::string::npos) throw bad;
    const auto from = parseNumber(text.substr(0, a));
    const auto to = parseNumber(text.substr(a + 1, b - a - 1));
    const auto step = parseNumber(text.substr(b + 1));
    if (!from || !to || !step || *step <= 0 || *from > *to || *from < -pLimit || *to > pLimit) throw bad;
    // A hair of slack so that 231 is reached by steps that do not add up
    // exactly in binary.
    const double count = std::floor((*to - *from) / *step * (1 + 1e-12) + 1e-9) + 1;
    if (count > static_cast<double>(maxSeriesLines))
        throw BadInput{"--p: " + quoted(text) + " ergibt mehr als " + std::to_string(maxSeriesLines) + " Linien."};
    std::vector<double> values;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
        values.push_back(std::min(*to, *from + i * *step));
    return values;
}

std::string checkedPngPath(const Arguments& args) {
    const auto path = args.value("bild");
    if (!path) return {};
    if (path->empty()) throw BadInput{"--bild: der Dateiname fehlt."};
    return *path;
}

// The tool only reads slot files, so one that is write-protected is as
// good as any other (the program's own loader asks for write access).
class ReadOnlyFiles : public FileSystem {
public:
    explicit ReadOnlyFiles(FileSystem& files) : files_(files) {}
    int openReadWrite(const std::string& path) override { return files_.openReadOnly(path); }
    int openReadOnly(const std::string& path) override { return files_.openReadOnly(path); }
    int createTemp(const std::string& directory, std::string& path) override {
        return files_.createTemp(directory, path);
    }
    long read(int fd, void* buffer, std::size_t size) override { return files_.read(fd, buffer, size); }
    long write(int fd, const void* buffer, std::size_t size) override { return files_.write(fd, buffer, size); }
    long size(int fd) override { return files_.size(fd); }
    int sync(int fd) override { return files_.sync(fd); }
    int close(int fd) override { return files_.close(fd); }
    int rename(const std::string& from, const std::string& to) override { return files_.rename(from, to); }
    int remove(const std::string& path) override { return files_.remove(path); }
    int syncDirectory(const std::string& directory) override { return files_.syncDirectory(directory); }

private:
    FileSystem& files_;
};

std::string reasonOf(int error) {
    switch (error) {
        case ENOENT: return "sie existiert nicht";
        case EACCES:
        case EPERM: return "kein Leserecht";
        case EISDIR: return "das ist ein Ordner";
        case 0: return "sie endet vorzeitig";
        default: return std::strerror(error);
    }
}

struct LoadedFile {
    std::vector<LineRecord> records;
    std::size_t recordsInFile = 0;
};

LoadedFile loadFile(FileSystem& files, const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw BadInput{"Die Datei " + quoted(path) + " kann nicht gelesen werden: das ist ein Ordner."};
    ReadOnlyFiles readOnly(files);
    LoadResult result = loadSlotFile(readOnly, path);
    switch (result.status) {
        case LoadStatus::ok: return {std::move(result.records), result.recordsInFile};
        case LoadStatus::notOpened:
            throw BadInput{"Die Datei " + quoted(path) + " kann nicht geöffnet werden: " + reasonOf(result.error) +
                           "."};
        case LoadStatus::damaged:
            throw BadInput{"Die Datei " + quoted(path) +
                           " ist beschädigt: ihre Länge ist kein Vielfaches von 26 Byte (einer Linie)."};
        case LoadStatus::readError: break;
    }
    throw BadInput{"Die Datei " + quoted(path) + " konnte nicht ganz gelesen werden: " + reasonOf(result.error) + "."};
}

void warnAboutLongFile(const LoadedFile& file, const std::string& path, std::ostream& err) {
    if (file.recordsInFile > file.records.size())
        err << "Hinweis: " << quoted(path) << " enthält " << file.recordsInFile
            << " Linien; Kernflug lädt nur die ersten " << file.records.size() << ".\n";
}

// Values the program never writes itself, but loads all the same: the tool
// shows them as they are and says so, instead of refusing the file.
void warnAboutStrangeValues(const LoadedFile& file, const std::vector<TableRow>& rows, const std::string& path,
                            std::ostream& err) {
    if (!file.records.empty() && !nucleusForZ(file.records.front().z))
        err << "Hinweis: " << quoted(path) << " nennt den Kern Z = " << int{file.records.front().z}
            << ", den Kernflug nicht kennt (29, 47, 78 oder 79); Kernflug rechnet mit dieser Kernladung, "
               "zeichnet den Kern aber wie Gold. Die realen Werte fehlen (—).\n";
    for (const TableRow& row : rows)
        if (hasNonFinite(row))
            err << "Hinweis: Linie " << row.number
                << " ergibt Werte, die keine endlichen Zahlen sind; sie stehen als —.\n";
}

// The table rows of a loaded file, each line with what the loader gives it:
// the nucleus from the first record for the whole file, the particle from
// each record's charge factor, vx, p and the time scale as stored.
std::vector<TableRow> rowsOfRecords(const std::vector<LineRecord>& records) {
    NucleusType nucleus = nucleusTable(4);  // in force at start-up
    if (!records.empty()) nucleus = nucleusOfFile(nucleus, records.front().z);
    std::vector<TableRow> rows;
    std::vector<LineSetup> drawn;
    std::vector<std::size_t> drawnRow;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const LineRecord& r = records[i];
        TableRow row;
        row.number = static_cast<int>(i + 1);
        row.colour = r.colour;
        row.setup = {particleForChargeFactor(r.chargeFactor), nucleus, r.vx, r.p, r.timeScale};
        if (r.vx != 0.0) {
            drawn.push_back(row.setup);
            drawnRow.push_back(i);
        }
        rows.push_back(row);
    }
    const std::vector<LineEvaluation> evaluations = evaluateLines(drawn);
    for (std::size_t k = 0; k < evaluations.size(); ++k) rows[drawnRow[k]].evaluation = evaluations[k];
    return rows;
}

// The colours the program would give these lines drawn one after another
// after choosing the nucleus.
std::vector<int> lineColours(const NucleusType& nucleus, std::size_t count) {
    NullPlatform platform;
    App app(platform);
    setDefaultState(app.sim);
    app.sim.nucleus = nucleus;
    app.sim.lineColour = 0;
    std::vector<int> colours;
    for (std::size_t i = 0; i < count; ++i) {
        colours.push_back(app.sim.lineColour);
        advanceLineColour(app);
    }
    return colours;
}

std::string beamTitle(const char* what, const ParticleType& particle, const NucleusType& nucleus, double vx) {
    char energy[64];
    std::snprintf(energy, sizeof energy, "vx = %g %% (E = %.3f MeV)", vx, vx * energyFactor(particle) / 10.0);
    return std::string(what) + ": " + utf8FromCp437(particle.name) + " an " + utf8FromCp437(nucleus.name) + ", " +
           energy;
}

void writePlotOrFail(const std::string& message) {
    if (!message.empty()) throw OutputFailed{message};
}

int commandTable(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err, FileSystem& files) {
    const Arguments args = parseArguments(argv, 1, {{}, {"csv"}});
    expectPositional(args, 1, "Es fehlt die Datei: kernflug-auswertung tabelle DATEI [--csv]");
    const std::string& path = args.positional[0];
    const LoadedFile file = loadFile(files, path);
    const std::vector<TableRow> rows = rowsOfRecords(file.records);
    warnAboutLongFile(file, path, err);
    warnAboutStrangeValues(file, rows, path, err);
    if (args.flag("csv"))
        writeLineCsv(out, rows);
    else
        writeLineTable(out, rows);
    return exitDone;
}

int commandSeries(const std::vector<std::string>& argv, std::ostream& out) {
    const Arguments args = parseArguments(argv, 1, {{"teilchen", "kern", "vx", "p", "bild"}, {"csv"}});
    expectPositional(args, 0, "");
    const ParticleType particle = parseParticle(args.required("teilchen"));
    const NucleusType nucleus = parseNucleus(args.required("kern"));
    const double vx = parseVx(args.required("vx"));
    const std::vector<double> ps = parsePRange(args.required("p"));
    const std::string png = checkedPngPath(args);

    std::vector<LineSetup> setups;
    for (double p : ps) setups.push_back({particle, nucleus, vx, p, 1.0});
    const std::vector<LineEvaluation> lines = evaluateLines(setups);
    const std::vector<int> colours = lineColours(nucleus, lines.size());
    std::vector<TableRow> rows;
    for (std::size_t i = 0; i < lines.size(); ++i)
        rows.push_back({static_cast<int>(i + 1), colours[i], lines[i].setup, lines[i]});

    if (!png.empty()) writePlotOrFail(plotAnglesOverP(png, beamTitle("Streuwinkel", particle, nucleus, vx), lines));
    if (args.flag("csv"))
        writeLineCsv(out, rows);
    else
        writeLineTable(out, rows);
    return exitDone;
}

ScatteringTable beamTable(const ParticleType& particle, const NucleusType& nucleus, double vx) {
    std::vector<LineSetup> setups;
    for (int i = 0; i <= 924; ++i) setups.push_back({particle, nucleus, vx, -pLimit + 0.5 * i, 1.0});
    return scatteringTable(evaluateLines(setups));
}

int commandGeigerMarsden(const std::vector<std::string>& argv, std::ostream& out) {
    const Arguments args = parseArguments(argv, 1, {{"kern", "bild"}, {"csv"}});
    expectPositional(args, 0, "");
    Foil foil = Foil::gold;
    if (const auto name = args.value("kern")) {
        const std::string n = lowered(*name);
        if (n == "silber")
            foil = Foil::silver;
        else if (n != "gold")
            throw BadInput{"--kern: " + quoted(*name) + " ist keine Folie von Geiger und Marsden (Gold oder Silber)."};
    }
    const std::string png = checkedPngPath(args);
    const NucleusType& nucleus = nucleusTable(foil == Foil::gold ? 4 : 2);
    // The program's start value: the beam is the model's, not theirs.
    constexpr double beamVx = 50.0;
    const GeigerMarsdenComparison comparison =
        compareWithGeigerMarsden(geigerMarsdenTable(foil), beamTable(particleTable(2), nucleus, beamVx));
    const std::string foilName = utf8FromCp437(nucleus.name);
    if (!png.empty())
        writePlotOrFail(plotGeigerMarsden(
            png, "Geiger und Marsden 1913, " + foilName + ", neben Rutherford und dem Programm", comparison));
    if (args.flag("csv"))
        writeGeigerMarsdenCsv(out, comparison);
    else
        writeGeigerMarsdenTable(out, foilName.c_str(), comparison);
    return exitDone;
}

int commandScattering(const std::vector<std::string>& argv, std::ostream& out) {
    const Arguments args = parseArguments(argv, 1, {{"teilchen", "kern", "vx", "bild"}, {"csv"}});
    expectPositional(args, 0, "");
    const ParticleType particle = parseParticle(args.required("teilchen"));
    const NucleusType nucleus = parseNucleus(args.required("kern"));
    const double vx = parseVx(args.required("vx"));
    const std::string png = checkedPngPath(args);

    const ScatteringTable table = beamTable(particle, nucleus, vx);

    if (!png.empty()) writePlotOrFail(plotScattering(png, beamTitle("Streuung", particle, nucleus, vx), table));
    if (args.flag("csv"))
        writeScatteringCsv(out, table);
    else
        writeScatteringTable(out, table);
    return exitDone;
}

bool endsWith(const std::string& text, const char* suffix) { return lowered(text).ends_with(suffix); }

int commandPicture(const std::vector<std::string>& argv, std::ostream& err, FileSystem& files) {
    const Arguments args = parseArguments(argv, 1, {{"ansicht", "skalierung"}, {"nur-feld", "druck"}});
    expectPositional(args, 2,
                     "Es fehlen Angaben: kernflug-auswertung bild DATEI AUSGABE.png|.pdf|.svg [--ansicht oben|schraeg] "
                     "[--nur-feld] [--druck] [--skalierung N]");
    PictureOptions options;
    if (const auto name = args.value("ansicht")) {
        const std::string n = lowered(*name);
        if (n == "schraeg" || n == "schräg")
            options.view = View::oblique;
        else if (n != "oben")
            throw BadInput{"--ansicht: " + quoted(*name) + " ist keine Ansicht (oben oder schraeg)."};
    }
    options.fieldOnly = args.flag("nur-feld");
    options.print = args.flag("druck");
    const std::string& path = args.positional[0];
    const std::string& output = args.positional[1];
    if (output.empty()) throw BadInput{"Der Name des Bildes fehlt."};
    const char* device = endsWith(output, ".pdf") ? "pdfcairo" : endsWith(output, ".svg") ? "svgcairo" : nullptr;
    if (const auto text = args.value("skalierung")) {
        const auto n = parseNumber(*text);
        if (!n || *n != std::floor(*n) || *n < 1 || *n > 8)
            throw BadInput{"--skalierung: " + quoted(*text) + " ist keine ganze Zahl von 1 bis 8."};
        if (device) throw BadInput{"--skalierung gilt nur für PNG-Bilder; PDF und SVG sind in jeder Größe scharf."};
        options.scale = static_cast<int>(*n);
    }
    const LoadedFile file = loadFile(files, path);
    if (device) {
        writePlotOrFail(writeVectorDrawing(output, device, file.records, options));
    } else if (!options.fieldOnly && !options.print && options.scale == 1) {
        // The screen exactly, as it has always been written.
        const std::vector<std::uint8_t> pixels = renderLoadedDrawing(file.records, options.view);
        if (!writeIndexedPng(output, pixels.data(), screenWidth, screenHeight))
            throw OutputFailed{"Das Bild " + quoted(output) + " konnte nicht geschrieben werden."};
    } else {
        const Picture picture = renderPicture(file.records, options);
        if (!writePalettePng(output, picture.indices.data(), picture.width, picture.height, picture.palette.data(),
                             static_cast<int>(picture.palette.size())))
            throw OutputFailed{"Das Bild " + quoted(output) + " konnte nicht geschrieben werden."};
    }
    warnAboutLongFile(file, path, err);
    return exitDone;
}

}  // namespace

int runAuswertung(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, FileSystem& files) {
    if (std::find_if(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; }) !=
        args.end()) {
        out << usage;
        return exitDone;
    }
    // Everything goes to a buffer first, so that a failure part way leaves
    // standard output empty.
    std::ostringstream buffer;
    try {
        if (args.empty()) throw BadInput{"Es fehlt ein Befehl: tabelle, reihe, streuung, geiger-marsden oder bild."};
        const std::string& command = args[0];
        int status = exitDone;
        if (command == "tabelle")
            status = commandTable(args, buffer, err, files);
        else if (command == "reihe")
            status = commandSeries(args, buffer);
        else if (command == "streuung")
            status = commandScattering(args, buffer);
        else if (command == "bild")
            status = commandPicture(args, err, files);
        else if (command == "geiger-marsden")
            status = commandGeigerMarsden(args, buffer);
        else if (command.starts_with("--"))
            throw BadInput{"Unbekannte Option " + quoted(command) + "."};
        else
            throw BadInput{"Unbekannter Befehl " + quoted(command) +
                           " (tabelle, reihe, streuung, geiger-marsden oder bild)."};
        out << buffer.str();
        return status;
    } catch (const BadInput& bad) {
        err << "kernflug-auswertung: " << bad.message << '\n' << helpHint;
        return exitBadInput;
    } catch (const OutputFailed& failed) {
        err << "kernflug-auswertung: " << failed.message << '\n';
        return exitOutputFailed;
    }
}

}  // namespace kf
