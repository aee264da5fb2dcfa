#include "tools/auswertung/cli.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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
#include "tools/auswertung/beam.h"
#include "tools/auswertung/beam_report.h"
#include "tools/auswertung/field_drawing.h"
#include "tools/auswertung/file_rows.h"
#include "tools/auswertung/geiger_marsden.h"
#include "tools/auswertung/known_nuclei.h"
#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/picture.h"
#include "tools/auswertung/plots.h"
#include "tools/auswertung/report.h"
#include "tools/auswertung/tool_texts.h"

namespace kf {

namespace {

const char* const usage =
    "kernflug-auswertung: Zahlen und Bilder zu den Linien von Kernflug\n"
    "\n"
    "Aufruf:\n"
    "  kernflug-auswertung tabelle DATEI... [--csv]\n"
    "  kernflug-auswertung reihe --teilchen alpha|elektron --kern %s\n"
    "                            --vx V --p VON:BIS:SCHRITT [--csv] [--bild DATEI.png]\n"
    "  kernflug-auswertung reihe DATEI... [--csv] [--bild DATEI.png]\n"
    "  kernflug-auswertung streuung --teilchen alpha|elektron --kern %s\n"
    "                               --vx V [--csv] [--bild DATEI.png]\n"
    "  kernflug-auswertung geiger-marsden [DATEI...] [--kern Gold|Silber] [--csv] [--bild DATEI.png]\n"
    "  kernflug-auswertung bild DATEI AUSGABE.png|.pdf|.svg [--ansicht oben|schraeg]\n"
    "                           [--nur-feld] [--druck] [--skalierung N]\n"
    "  kernflug-auswertung strahl [--teilchen alpha|elektron] [--kern %s]\n"
    "                             [--vx V] [--anzahl N] [--radius R] [--saat S] [--csv]\n"
    "                             [--bild DATEI.svg]\n"
    "  kernflug-auswertung zusammenfuegen AUSGABE DATEI DATEI...\n"
    "  kernflug-auswertung blatt VORLAGE DATEI AUSGABE.pdf [--loesung]\n"
    "  kernflug-auswertung --help\n"
    "\n"
    "tabelle   eine Zeile je Linie einer Kernflug-Datei (Kernflug.001 ... Kernflug.009):\n"
    "          Streuwinkel und kleinster Abstand zum Kern für die Linie des Programms\n"
    "          und für die exakte Coulomb-Bahn im selben Zeichenfeld, die Energieänderung\n"
    "          der Simulation, der asymptotische Rutherford-Winkel und daneben die realen\n"
    "          Werte: Winkel und kleinster Abstand eines echten α-Teilchens mit der\n"
    "          angezeigten Energie und demselben p (e²/4πε₀ = 1,44 MeV·fm); ein echtes\n"
    "          Elektron hat keine Bahn (—, dazu λ und η in einer Anmerkung).\n"
    "          Mehrere Dateien (die Rechner einer Klasse): jede mit ihrem eigenen Kern.\n"
    "reihe     dieselben Spalten für eine Reihe von Stoßparametern p (in fm, -231 bis 231)\n"
    "          oder für die Linien der Dateien (gleiches Teilchen, gleicher Kern, gleiches vx);\n"
    "          --bild zeichnet den Streuwinkel über p.\n"
    "streuung  ein Strahl von p = -231 bis 231 fm in Schritten von 0,5 fm, jeder Schuss mit |p|\n"
    "          gewichtet (ein runder Strahl): Anzahl je 10°-Klasse neben dem\n"
    "          1/sin^4(θ/2)-Gesetz und den realen Winkeln; --bild zeichnet das Histogramm.\n"
    "geiger-marsden\n"
    "          die Zählraten von Geiger und Marsden (Phil. Mag. (6) 25, 604 (1913)) für Gold\n"
    "          (Vorgabe) oder Silber: Winkel, Zählrate, Zählrate mal sin^4(φ/2), daneben das\n"
    "          angepasste 1/sin^4(φ/2)-Gesetz und der Strahl des Programms (α-Teilchen,\n"
    "          vx 50 %) oder die Linien der angegebenen Dateien, jede mit |p| gewichtet,\n"
    "          gezählt in φ ± 2,5° und durch den Raumwinkel geteilt; die Faktoren sind von\n"
    "          30° bis 150° angepasst. --bild zeichnet alles mit logarithmischer Achse.\n"
    "zusammenfuegen\n"
    "          schreibt die Linien mehrerer Dateien in eine Datei, die Kernflug laden kann;\n"
    "          nur für Dateien mit demselben Kern und höchstens 50 Linien zusammen (Kernflug\n"
    "          nimmt den Kern einer Datei aus ihrer ersten Linie).\n"
    "blatt     ein Arbeitsblatt (A4, PDF) aus einer Vorlage (tools/unterricht/blatt-N.txt):\n"
    "          Titel, Name und Datum, die Zeichnung der Datei für Papier, die Aufgaben und\n"
    "          eine Tabelle zum Ausfüllen; --loesung füllt sie aus und setzt die Lösungen dazu.\n"
    "bild      die Zeichnung, wie Kernflug sie nach dem Laden der Datei zeigt, als PNG;\n"
    "          endet AUSGABE auf .pdf oder .svg, als Vektorbild des Zeichenfelds (jede Linie\n"
    "          ein Linienzug durch die Rechenpunkte des Programms, 1 fm = 1 pt).\n"
    "strahl    N Teilchen (100 bis 1000000, Vorgabe 100000), über die Fläche eines runden\n"
    "          Strahls vom Radius R (bis 231 fm, Vorgabe 231) verteilt, die Saat S (Vorgabe\n"
    "          1913) macht ihn wiederholbar; jedes Teilchen läuft durch den Integrator des\n"
    "          Programms (Vorgabe: alpha an Gold, vx 50 %). Anzahl je 2,5°-Klasse, daneben\n"
    "          derselbe Strahl durch Thomsons Atom und der Anteil über 90°; --bild zeichnet\n"
    "          beides als SVG, wie die Seite strahl.html.\n"
    "\n"
    "Optionen von bild:\n"
    "  --nur-feld       nur das Zeichenfeld (467 x 468 Punkte) mit Maßstab in fm und den\n"
    "                   Namen der Achsen.\n"
    "  --druck          für Papier: weiß statt türkis, helle Farben dunkler (keine Linie\n"
    "                   heller als 60 % Grau), der Kern mit schwarzem Rand, Achsen mit\n"
    "                   Teilung in fm, eine Legende, jede Linie mit eigenem Strichmuster\n"
    "                   und ihrer Nummer, ungenaue Linien gepunktet.\n"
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

std::string quoted(const ToolTexts& t, const std::string& text) { return t.tr("»%s«", {text}); }

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;

    std::optional<std::string> value(const std::string& name) const {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    const std::string& required(const ToolTexts& t, const std::string& name) const {
        const auto it = values.find(name);
        if (it == values.end()) throw BadInput{t.tr("Die Option --%s fehlt.", {name})};
        return it->second;
    }
    bool flag(const std::string& name) const { return flags.count(name) > 0; }
};

struct Options {
    std::set<std::string> withValue;
    std::set<std::string> flags;
};

Arguments parseArguments(const ToolTexts& t, const std::vector<std::string>& args, std::size_t first,
                         const Options& options) {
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
            if (value) throw BadInput{t.tr("Die Option --%s nimmt keinen Wert.", {name})};
            parsed.flags.insert(name);
            continue;
        }
        if (!options.withValue.count(name)) throw BadInput{t.tr("Unbekannte Option %s.", {quoted(t, arg)})};
        if (!value) {
            if (i + 1 >= args.size()) throw BadInput{t.tr("Die Option --%s braucht einen Wert.", {name})};
            value = args[++i];
        }
        if (parsed.values.count(name)) throw BadInput{t.tr("Die Option --%s ist doppelt angegeben.", {name})};
        parsed.values[name] = *value;
    }
    return parsed;
}

void expectPositional(const ToolTexts& t, const Arguments& args, std::size_t count, const char* missing) {
    if (args.positional.size() < count) throw BadInput{t.tr(missing)};
    if (args.positional.size() > count)
        throw BadInput{t.tr("Überzählige Angabe %s.", {quoted(t, args.positional[count])})};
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

std::string fixedText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Whether `text` is the German name (UTF-8) or its translation into a
// language of the program's catalogues, since a reader of that language
// types that.
bool namesIt(const std::string& german, const std::string& text) {
    if (lowered(german) == lowered(text)) return true;
    for (const Catalogue& c : translationCatalogues())
        if (lowered(utf8FromCp437(translate(Language{c.language}, german))) == lowered(text)) return true;
    return false;
}

// The names stay German in every language; the translated ones are taken
// as well.
ParticleType parseParticle(const ToolTexts& t, const std::string& text) {
    const std::string name = lowered(text);
    if (name == "alpha") return particleTable(2);
    if (namesIt("Elektron", text)) return particleTable(1);
    throw BadInput{t.tr("--teilchen: %s ist kein Teilchen (alpha oder elektron).", {quoted(t, text)})};
}

NucleusType parseNucleus(const ToolTexts& t, const std::string& text) {
    for (int i = 1; i <= nucleusCount; ++i) {
        if (namesIt(utf8FromCp437(nucleusTable(i).name), text)) return nucleusTable(i);
    }
    throw BadInput{t.tr("--kern: %s ist kein Kern (%s).", {quoted(t, text), knownNucleusNames(t)})};
}

// The range the parameter dialog accepts.
double parseVx(const ToolTexts& t, const std::string& text) {
    const auto vx = parseNumber(text);
    if (!vx || *vx < 1.0 || *vx > 100.0)
        throw BadInput{t.tr("--vx: %s ist keine Zahl von 1 bis 100 (Prozent von 3,0E7 m/s).", {quoted(t, text)})};
    return *vx;
}

std::vector<double> parsePRange(const ToolTexts& t, const std::string& text) {
    const BadInput bad{
        t.tr("--p: %s ist kein Bereich VON:BIS:SCHRITT in fm mit -231 <= VON <= BIS <= 231 und SCHRITT > 0.",
             {quoted(t, text)})};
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
        throw BadInput{t.tr("--p: %s ergibt mehr als %s Linien.", {quoted(t, text), std::to_string(maxSeriesLines)})};
    std::vector<double> values;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
        values.push_back(std::min(*to, *from + i * *step));
    return values;
}

std::string checkedPngPath(const ToolTexts& t, const Arguments& args) {
    const auto path = args.value("bild");
    if (!path) return {};
    if (path->empty()) throw BadInput{t.tr("--bild: der Dateiname fehlt.")};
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

std::string reasonOf(const ToolTexts& t, int error) {
    switch (error) {
        case ENOENT: return t.tr("sie existiert nicht");
        case EACCES:
        case EPERM: return t.tr("kein Leserecht");
        case EISDIR: return t.tr("das ist ein Ordner");
        case 0: return t.tr("sie endet vorzeitig");
        default: return std::strerror(error);
    }
}

struct LoadedFile {
    std::vector<LineRecord> records;
    std::size_t recordsInFile = 0;
};

LoadedFile loadFile(const ToolTexts& t, FileSystem& files, const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw BadInput{t.tr("Die Datei %s kann nicht gelesen werden: das ist ein Ordner.", {quoted(t, path)})};
    ReadOnlyFiles readOnly(files);
    LoadResult result = loadSlotFile(readOnly, path);
    switch (result.status) {
        case LoadStatus::ok: return {std::move(result.records), result.recordsInFile};
        case LoadStatus::notOpened:
            throw BadInput{
                t.tr("Die Datei %s kann nicht geöffnet werden: %s.", {quoted(t, path), reasonOf(t, result.error)})};
        case LoadStatus::damaged:
            throw BadInput{
                t.tr("Die Datei %s ist beschädigt: ihre Länge ist kein Vielfaches von 26 Byte (einer Linie).",
                     {quoted(t, path)})};
        case LoadStatus::readError: break;
    }
    throw BadInput{
        t.tr("Die Datei %s konnte nicht ganz gelesen werden: %s.", {quoted(t, path), reasonOf(t, result.error)})};
}

void warnAboutLongFile(const ToolTexts& t, const LoadedFile& file, const std::string& path, std::ostream& err) {
    if (file.recordsInFile > file.records.size())
        err << t.tr("Hinweis: %s enthält %s Linien; Kernflug lädt nur die ersten %s.",
                    {quoted(t, path), std::to_string(file.recordsInFile), std::to_string(file.records.size())})
            << '\n';
}

// Values the program never writes itself, but loads all the same: the tool
// shows them as they are and says so, instead of refusing the file.
void warnAboutStrangeValues(const ToolTexts& t, const LoadedFile& file, const std::vector<TableRow>& rows,
                            const std::string& path, std::ostream& err) {
    if (!file.records.empty() && !nucleusForZ(file.records.front().z))
        err << t.tr(
                   "Hinweis: %s nennt den Kern Z = %s, den Kernflug nicht kennt (%s); Kernflug "
                   "rechnet mit dieser Kernladung, zeichnet den Kern aber wie Gold. Die realen Werte fehlen (—).",
                   {quoted(t, path), std::to_string(int{file.records.front().z}), knownAtomicNumbers(t)})
            << '\n';
    // Files put end to end (cat a b > c) keep every record's own Z, but
    // the program takes the nucleus of the first for all of them.
    for (const LineRecord& r : file.records)
        if (r.z != file.records.front().z && r.vx != 0.0) {
            err << t.tr(
                       "Hinweis: %s enthält Linien für verschiedene Kerne (Z = %s und Z = %s); Kernflug nimmt den "
                       "Kern aus der ersten Linie und zeigt alle Linien an diesem Kern, so auch diese Tabelle. "
                       "Dateien nicht aneinanderhängen, sondern einzeln angeben.",
                       {quoted(t, path), std::to_string(int{file.records.front().z}), std::to_string(int{r.z})})
                << '\n';
            break;
        }
    for (const TableRow& row : rows)
        if (hasNonFinite(row))
            err << t.tr("Hinweis: Linie %s ergibt Werte, die keine endlichen Zahlen sind; sie stehen als —.",
                        {std::to_string(row.number)})
                << '\n';
}

struct FileLines {
    std::string path;
    LoadedFile file;
    std::vector<TableRow> rows;
};

// Several files, as from the computers of a class: each keeps the nucleus
// of its own first record.
std::vector<FileLines> loadFiles(const ToolTexts& t, FileSystem& files, const std::vector<std::string>& paths,
                                 std::ostream& err) {
    std::vector<FileLines> loaded;
    for (const std::string& path : paths) {
        FileLines f{path, loadFile(t, files, path), {}};
        f.rows = rowsOfRecords(f.file.records);
        loaded.push_back(std::move(f));
    }
    for (const FileLines& f : loaded) {
        warnAboutLongFile(t, f.file, f.path, err);
        warnAboutStrangeValues(t, f.file, f.rows, f.path, err);
    }
    return loaded;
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

// `sentence` is the plot's title with the particle, the nucleus, vx and E.
std::string beamTitle(const ToolTexts& t, const char* sentence, const ParticleType& particle,
                      const NucleusType& nucleus, double vx) {
    char energy[32];
    std::snprintf(energy, sizeof energy, "%.3f", vx * energyFactor(particle) / 10.0);
    return t.tr(sentence, {t.name(particle.name), t.name(nucleus.name), t.decimal(fixedText(vx)), t.decimal(energy)});
}

const char* const anglesTitle = "Streuwinkel: %s an %s, vx = %s % (E = %s MeV)";
const char* const scatteringTitle = "Streuung: %s an %s, vx = %s % (E = %s MeV)";

void writePlotOrFail(const std::string& message) {
    if (!message.empty()) throw OutputFailed{message};
}

int commandTable(const ToolTexts& t, const std::vector<std::string>& argv, std::ostream& out, std::ostream& err,
                 FileSystem& files) {
    const Arguments args = parseArguments(t, argv, 1, {{}, {"csv"}});
    if (args.positional.empty())
        throw BadInput{t.tr("Es fehlt die Datei: kernflug-auswertung tabelle DATEI... [--csv]")};
    std::vector<FileLines> loaded = loadFiles(t, files, args.positional, err);
    if (loaded.size() == 1) {
        if (args.flag("csv"))
            writeLineCsv(out, loaded[0].rows);
        else
            writeLineTable(out, loaded[0].rows, t);
        return exitDone;
    }
    // Several computers of a class: one table each in the text, one CSV
    // with the file in its last column.
    if (args.flag("csv")) {
        std::vector<TableRow> all;
        for (FileLines& f : loaded)
            for (TableRow& row : f.rows) {
                row.file = f.path;
                all.push_back(std::move(row));
            }
        writeLineCsv(out, all);
        return exitDone;
    }
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        out << (i ? "\n" : "") << t.tr("Datei %s:", {quoted(t, loaded[i].path)}) << '\n';
        writeLineTable(out, loaded[i].rows, t);
    }
    return exitDone;
}

// The lines of several files as one series over p: they must share
// particle, nucleus and vx, or the curve would join different physics.
int seriesOfFiles(const ToolTexts& t, const Arguments& args, std::ostream& out, std::ostream& err, FileSystem& files) {
    for (const char* option : {"teilchen", "kern", "vx", "p"})
        if (args.value(option))
            throw BadInput{
                t.tr("--%s gilt nicht mit Dateien: die Linien bringen Teilchen, Kern, vx und p selbst mit.", {option})};
    const std::string png = checkedPngPath(t, args);
    std::vector<TableRow> rows;
    for (FileLines& f : loadFiles(t, files, args.positional, err))
        for (TableRow& row : f.rows)
            if (row.evaluation) {
                row.file = args.positional.size() > 1 ? f.path : "";
                rows.push_back(std::move(row));
            }
    if (rows.empty()) throw BadInput{t.tr("Die Dateien enthalten keine gezeichnete Linie.")};
    const LineSetup& first = rows.front().setup;
    for (const TableRow& row : rows)
        if (row.setup.particle.charge != first.particle.charge || row.setup.nucleus.z != first.nucleus.z ||
            row.setup.vx != first.vx)
            throw BadInput{t.tr(
                "Die Linien gehören nicht zu einer Reihe: %s an %s mit vx %s %, aber auch %s an %s "
                "mit vx %s %. Für verschiedene Kerne, Teilchen oder vx: eine Reihe je Gruppe von "
                "Dateien.",
                {t.name(first.particle.name), t.name(first.nucleus.name), t.decimal(fixedText(first.vx)),
                 t.name(row.setup.particle.name), t.name(row.setup.nucleus.name), t.decimal(fixedText(row.setup.vx))})};
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TableRow& a, const TableRow& b) { return a.setup.p < b.setup.p; });
    if (!png.empty()) {
        std::vector<LineEvaluation> lines;
        for (const TableRow& row : rows) lines.push_back(*row.evaluation);
        writePlotOrFail(
            plotAnglesOverP(png, beamTitle(t, anglesTitle, first.particle, first.nucleus, first.vx), lines, t));
    }
    if (args.flag("csv"))
        writeLineCsv(out, rows);
    else
        writeLineTable(out, rows, t);
    return exitDone;
}

int commandSeries(const ToolTexts& t, const std::vector<std::string>& argv, std::ostream& out, std::ostream& err,
                  FileSystem& files) {
    const Arguments args = parseArguments(t, argv, 1, {{"teilchen", "kern", "vx", "p", "bild"}, {"csv"}});
    if (!args.positional.empty()) return seriesOfFiles(t, args, out, err, files);
    const ParticleType particle = parseParticle(t, args.required(t, "teilchen"));
    const NucleusType nucleus = parseNucleus(t, args.required(t, "kern"));
    const double vx = parseVx(t, args.required(t, "vx"));
    const std::vector<double> ps = parsePRange(t, args.required(t, "p"));
    const std::string png = checkedPngPath(t, args);

    std::vector<LineSetup> setups;
    for (double p : ps) setups.push_back({particle, nucleus, vx, p, 1.0});
    const std::vector<LineEvaluation> lines = evaluateLines(setups);
    const std::vector<int> colours = lineColours(nucleus, lines.size());
    std::vector<TableRow> rows;
    for (std::size_t i = 0; i < lines.size(); ++i)
        rows.push_back({static_cast<int>(i + 1), colours[i], lines[i].setup, lines[i], {}});

    if (!png.empty()) writePlotOrFail(plotAnglesOverP(png, beamTitle(t, anglesTitle, particle, nucleus, vx), lines, t));
    if (args.flag("csv"))
        writeLineCsv(out, rows);
    else
        writeLineTable(out, rows, t);
    return exitDone;
}

ScatteringTable beamTable(const ParticleType& particle, const NucleusType& nucleus, double vx) {
    std::vector<LineSetup> setups;
    for (int i = 0; i <= 924; ++i) setups.push_back({particle, nucleus, vx, -pLimit + 0.5 * i, 1.0});
    return scatteringTable(evaluateLines(setups));
}

// The program's start value: the beam is the model's, not theirs. Finer
// than the streuung beam, so that a class of 5 degrees at 150 degrees
// still holds many lines.
constexpr double geigerMarsdenVx = 50.0;
constexpr double geigerMarsdenStepFm = 0.05;

std::vector<LineEvaluation> geigerMarsdenBeam(const NucleusType& nucleus) {
    std::vector<LineSetup> setups;
    const int steps = static_cast<int>(std::lround(2 * pLimit / geigerMarsdenStepFm));
    for (int i = 0; i <= steps; ++i)
        setups.push_back({particleTable(2), nucleus, geigerMarsdenVx, -pLimit + geigerMarsdenStepFm * i, 1.0});
    return evaluateLines(setups);
}

int commandGeigerMarsden(const ToolTexts& t, const std::vector<std::string>& argv, std::ostream& out, std::ostream& err,
                         FileSystem& files) {
    const Arguments args = parseArguments(t, argv, 1, {{"kern", "bild"}, {"csv"}});
    Foil foil = Foil::gold;
    if (const auto name = args.value("kern")) {
        const std::string n = lowered(*name);
        if (n == "silber" || n == "silver")
            foil = Foil::silver;
        else if (n != "gold")
            throw BadInput{
                t.tr("--kern: %s ist keine Folie von Geiger und Marsden (Gold oder Silber).", {quoted(t, *name)})};
    }
    const std::string png = checkedPngPath(t, args);
    const NucleusType& nucleus = nucleusTable(foil == Foil::gold ? 4 : 2);
    const std::string foilName = t.name(nucleus.name);

    const std::string title = t.tr("Geiger und Marsden 1913, %s, neben Rutherford und dem Programm", {foilName});
    const std::string oneBeam = "Programm: Linien in φ ± 2,5° je Raumwinkel, angepasst";
    if (args.positional.empty()) {
        const GeigerMarsdenComparison comparison =
            compareWithGeigerMarsden(geigerMarsdenTable(foil), roundBeamLines(geigerMarsdenBeam(nucleus)));
        if (!png.empty()) writePlotOrFail(plotGeigerMarsden(png, title, {{&comparison, oneBeam}}, t));
        if (args.flag("csv"))
            writeGeigerMarsdenCsv(out, comparison);
        else
            writeGeigerMarsdenTable(
                out, foilName.c_str(),
                evenBeamSentence(
                    t.tr("Strahl des α-Teilchens an %s, vx 50 %, p von −231 bis 231 fm in Schritten von 0,05 fm",
                         {foilName}),
                    comparison.lines, t),
                comparison, t);
        return exitDone;
    }
    // Each file with the nucleus its own first record gives it, as the
    // program would show it on the computer it came from; one beam for each
    // vx, the other lines said and left out.
    std::vector<ClassLine> lines;
    for (const FileLines& file : loadFiles(t, files, args.positional, err))
        for (const TableRow& row : file.rows)
            if (row.evaluation) lines.push_back({file.path, row.number, *row.evaluation});
    const ClassComparison classes = compareClassWithGeigerMarsden(lines, foil);
    for (const std::string& sentence : leftOutSentences(classes, foil, t)) err << sentence << '\n';
    if (classes.groups.empty()) {
        // Their counts and the law all the same, the program's column empty.
        const GeigerMarsdenComparison none = compareWithGeigerMarsden(geigerMarsdenTable(foil), {});
        if (!png.empty()) writePlotOrFail(plotGeigerMarsden(png, title, {{&none, oneBeam}}, t));
        if (args.flag("csv"))
            writeGeigerMarsdenCsv(out, none);
        else
            writeGeigerMarsdenTable(out, foilName.c_str(),
                                    t.tr("Unter den Dateien ist keine Linie eines α-Teilchens an %s.", {foilName}),
                                    none, t);
        return exitDone;
    }
    if (!png.empty()) {
        std::vector<PlottedBeam> beams;
        for (const GeigerMarsdenGroup& group : classes.groups)
            beams.push_back(
                {&group.comparison, classes.groups.size() == 1
                                        ? oneBeam
                                        : t.tr("Programm, vx %s %: Linien in φ ± 2,5° je Raumwinkel, angepasst",
                                               {t.number(group.setting.vx, "%g")})});
        writePlotOrFail(plotGeigerMarsden(png, title, beams, t));
    }
    for (std::size_t g = 0; g < classes.groups.size(); ++g) {
        const GeigerMarsdenGroup& group = classes.groups[g];
        const std::string heading = groupHeading(group, t);
        if (args.flag("csv")) {
            writeGeigerMarsdenCsv(out, group.comparison, g == 0, classes.groups.size() > 1 ? groupHeading(group) : "");
            continue;
        }
        out << (g ? "\n" : "") << heading << '\n';
        writeGeigerMarsdenTable(out, foilName.c_str(), ringBeamSentence(group.lines, LinesNamed::program, t),
                                group.comparison, t);
    }
    return exitDone;
}

int commandScattering(const ToolTexts& t, const std::vector<std::string>& argv, std::ostream& out) {
    const Arguments args = parseArguments(t, argv, 1, {{"teilchen", "kern", "vx", "bild"}, {"csv"}});
    expectPositional(t, args, 0, "");
    const ParticleType particle = parseParticle(t, args.required(t, "teilchen"));
    const NucleusType nucleus = parseNucleus(t, args.required(t, "kern"));
    const double vx = parseVx(t, args.required(t, "vx"));
    const std::string png = checkedPngPath(t, args);

    const ScatteringTable table = beamTable(particle, nucleus, vx);

    if (!png.empty())
        writePlotOrFail(plotScattering(png, beamTitle(t, scatteringTitle, particle, nucleus, vx), table, t));
    if (args.flag("csv"))
        writeScatteringCsv(out, table);
    else
        writeScatteringTable(out, table, t);
    return exitDone;
}

std::string nucleusName(const ToolTexts& t, int z) {
    const auto known = nucleusForZ(z);
    return known ? t.name(known->name) : "Z = " + std::to_string(z);
}

// The lines of several computers in one slot file, to load and show on one
// screen. The program takes one nucleus for a whole file, so lines of
// different nuclei would all be shown at the first one: such a merge is
// refused, not written.
int commandMerge(const ToolTexts& t, const std::vector<std::string>& argv, FileSystem& files) {
    const Arguments args = parseArguments(t, argv, 1, {{}, {}});
    if (args.positional.size() < 3)
        throw BadInput{t.tr("Es fehlen Angaben: kernflug-auswertung zusammenfuegen AUSGABE DATEI DATEI...")};
    const std::string& output = args.positional[0];
    std::vector<LineRecord> records;
    std::optional<int> z;
    std::string firstPath;
    for (std::size_t i = 1; i < args.positional.size(); ++i) {
        const std::string& path = args.positional[i];
        const LoadedFile file = loadFile(t, files, path);
        for (const LineRecord& r : file.records) {
            if (r.vx == 0.0) continue;  // an empty slot draws nothing
            if (!z) {
                z = r.z;
                firstPath = path;
            } else if (r.z != *z) {
                throw BadInput{
                    t.tr("Nicht zusammengefügt: %s hat Linien an %s, %s an %s. Kernflug nimmt den Kern aus "
                         "der ersten Linie einer Datei und zeigte alle Linien an %s. Für verschiedene Kerne: "
                         "kernflug-auswertung tabelle DATEI...",
                         {quoted(t, firstPath), nucleusName(t, *z), quoted(t, path), nucleusName(t, r.z),
                          nucleusName(t, *z)})};
            }
            records.push_back(r);
        }
    }
    if (records.size() > maxLoadedRecords)
        throw BadInput{t.tr("Nicht zusammengefügt: das wären %s Linien; Kernflug lädt höchstens %s.",
                            {std::to_string(records.size()), std::to_string(maxLoadedRecords)})};
    if (records.empty()) throw BadInput{t.tr("Nicht zusammengefügt: die Dateien enthalten keine gezeichnete Linie.")};
    if (!saveSlotFile(files, output, records).ok())
        throw OutputFailed{t.tr("Die Datei %s konnte nicht geschrieben werden.", {quoted(t, output)})};
    return exitDone;
}

bool endsWith(const std::string& text, const char* suffix) { return lowered(text).ends_with(suffix); }

// A whole number from 0 to limit, as the form takes it.
std::optional<double> parseWhole(const std::string& text, double limit) {
    const auto value = parseNumber(text);
    if (!value || *value != std::floor(*value) || *value < 0 || *value > limit) return std::nullopt;
    return value;
}

int commandBeam(const ToolTexts& t, const std::vector<std::string>& argv, std::ostream& out) {
    const Arguments args =
        parseArguments(t, argv, 1, {{"teilchen", "kern", "vx", "anzahl", "radius", "saat", "bild"}, {"csv"}});
    expectPositional(t, args, 0, "");
    BeamSetup setup;
    if (const auto v = args.value("teilchen")) setup.particle = parseParticle(t, *v);
    if (const auto v = args.value("kern")) setup.nucleus = parseNucleus(t, *v);
    if (const auto v = args.value("vx")) setup.vx = parseVx(t, *v);
    if (const auto v = args.value("anzahl")) {
        const auto n = parseWhole(*v, 1e15);
        if (!n) throw BadInput{t.tr("--anzahl: %s ist keine ganze Zahl.", {quoted(t, *v)})};
        setup.particles = static_cast<long>(std::min(*n, 1e12));
    }
    if (const auto v = args.value("radius")) {
        const auto r = parseNumber(*v);
        if (!r) throw BadInput{t.tr("--radius: %s ist keine Zahl (fm).", {quoted(t, *v)})};
        setup.radiusFm = *r;
    }
    if (const auto v = args.value("saat")) {
        const auto seed = parseWhole(*v, static_cast<double>(beamMaxSeed));
        if (!seed) throw BadInput{t.tr("--saat: %s ist keine ganze Zahl von 0 bis 4294967295.", {quoted(t, *v)})};
        setup.seed = static_cast<std::uint64_t>(*seed);
    }
    if (const auto problem = beamSetupProblem(setup, t)) throw BadInput{*problem};
    const auto svg = args.value("bild");
    if (svg && !endsWith(*svg, ".svg")) throw BadInput{t.tr("--bild: der Strahl wird als SVG gezeichnet (DATEI.svg).")};

    const BeamCounts counts = runBeam(setup);
    if (svg) {
        std::ofstream file(*svg, std::ios::binary);
        file << beamChartSvg(setup, counts, t);
        if (!file.flush()) throw OutputFailed{t.tr("Das Bild %s konnte nicht geschrieben werden.", {quoted(t, *svg)})};
    }
    if (args.flag("csv"))
        writeBeamCsv(out, setup, counts);
    else
        writeBeamTable(out, setup, counts, t);
    return exitDone;
}

int commandPicture(const ToolTexts& t, const std::vector<std::string>& argv, std::ostream& err, FileSystem& files) {
    const Arguments args = parseArguments(t, argv, 1, {{"ansicht", "skalierung"}, {"nur-feld", "druck"}});
    expectPositional(t, args, 2,
                     "Es fehlen Angaben: kernflug-auswertung bild DATEI AUSGABE.png|.pdf|.svg [--ansicht oben|schraeg] "
                     "[--nur-feld] [--druck] [--skalierung N]");
    PictureOptions options;
    options.texts = t;
    if (const auto name = args.value("ansicht")) {
        const std::string n = lowered(*name);
        if (n == "schraeg" || n == "schräg")
            options.view = View::oblique;
        else if (n != "oben")
            throw BadInput{t.tr("--ansicht: %s ist keine Ansicht (oben oder schraeg).", {quoted(t, *name)})};
    }
    options.fieldOnly = args.flag("nur-feld");
    options.print = args.flag("druck");
    const std::string& path = args.positional[0];
    const std::string& output = args.positional[1];
    if (output.empty()) throw BadInput{t.tr("Der Name des Bildes fehlt.")};
    const char* device = endsWith(output, ".pdf") ? "pdfcairo" : endsWith(output, ".svg") ? "svgcairo" : nullptr;
    if (const auto text = args.value("skalierung")) {
        const auto n = parseNumber(*text);
        if (!n || *n != std::floor(*n) || *n < 1 || *n > 8)
            throw BadInput{t.tr("--skalierung: %s ist keine ganze Zahl von 1 bis 8.", {quoted(t, *text)})};
        if (device)
            throw BadInput{t.tr("--skalierung gilt nur für PNG-Bilder; PDF und SVG sind in jeder Größe scharf.")};
        options.scale = static_cast<int>(*n);
    }
    const LoadedFile file = loadFile(t, files, path);
    if (device) {
        writePlotOrFail(writeVectorDrawing(output, device, file.records, options));
    } else if (!options.fieldOnly && !options.print && options.scale == 1) {
        // The screen exactly, as it has always been written.
        const std::vector<std::uint8_t> pixels = renderLoadedDrawing(file.records, options.view, t.language);
        if (!writeIndexedPng(output, pixels.data(), screenWidth, screenHeight))
            throw OutputFailed{t.tr("Das Bild %s konnte nicht geschrieben werden.", {quoted(t, output)})};
    } else {
        const Picture picture = renderPicture(file.records, options);
        if (!writePalettePng(output, picture.indices.data(), picture.width, picture.height, picture.palette.data(),
                             static_cast<int>(picture.palette.size())))
            throw OutputFailed{t.tr("Das Bild %s konnte nicht geschrieben werden.", {quoted(t, output)})};
    }
    warnAboutLongFile(t, file, path, err);
    return exitDone;
}

// A worksheet or its solution sheet for a lesson: the template's tasks and
// the drawing and table of the class's slot file.
int commandWorksheet(const ToolTexts& t, const std::vector<std::string>& argv, std::ostream& err, FileSystem& files) {
    const Arguments args = parseArguments(t, argv, 1, {{}, {"loesung"}});
    expectPositional(t, args, 3, "Es fehlen Angaben: kernflug-auswertung blatt VORLAGE DATEI AUSGABE.pdf [--loesung]");
    const std::string &templatePath = args.positional[0], &path = args.positional[1], &output = args.positional[2];
    if (!endsWith(output, ".pdf")) throw BadInput{t.tr("Das Blatt wird als PDF geschrieben: %s.", {quoted(t, output)})};
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) throw BadInput{t.tr("Die Vorlage %s kann nicht gelesen werden.", {quoted(t, templatePath)})};
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const WorksheetParse parsed = parseWorksheet(text, t);
    if (!parsed.sheet) throw BadInput{t.tr("Die Vorlage %s: %s", {quoted(t, templatePath), parsed.error})};
    const LoadedFile file = loadFile(t, files, path);
    const std::vector<TableRow> rows = rowsOfRecords(file.records);
    std::vector<TableRow> drawn;
    for (const TableRow& row : rows)
        if (row.evaluation) drawn.push_back(row);
    PictureOptions options;
    options.fieldOnly = true;
    options.print = true;
    options.texts = t;
    writePlotOrFail(writeWorksheet(output, *parsed.sheet, prepareFieldDrawing(file.records, options), drawn,
                                   args.flag("loesung"), t));
    warnAboutLongFile(t, file, path, err);
    return exitDone;
}

}  // namespace

int runAuswertung(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, FileSystem& files,
                  Language language) {
    const ToolTexts t{language};
    if (std::find_if(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; }) !=
        args.end()) {
        out << t.tr(usage, {nucleusChoices(t), nucleusChoices(t), nucleusChoices(t)});
        return exitDone;
    }
    // Everything goes to a buffer first, so that a failure part way leaves
    // standard output empty.
    std::ostringstream buffer;
    try {
        if (args.empty())
            throw BadInput{
                t.tr("Es fehlt ein Befehl: tabelle, reihe, streuung, geiger-marsden, bild, strahl, blatt oder "
                     "zusammenfuegen.")};
        const std::string& command = args[0];
        int status = exitDone;
        if (command == "tabelle")
            status = commandTable(t, args, buffer, err, files);
        else if (command == "reihe")
            status = commandSeries(t, args, buffer, err, files);
        else if (command == "streuung")
            status = commandScattering(t, args, buffer);
        else if (command == "bild")
            status = commandPicture(t, args, err, files);
        else if (command == "geiger-marsden")
            status = commandGeigerMarsden(t, args, buffer, err, files);
        else if (command == "strahl")
            status = commandBeam(t, args, buffer);
        else if (command == "zusammenfuegen")
            status = commandMerge(t, args, files);
        else if (command == "blatt")
            status = commandWorksheet(t, args, err, files);
        else if (command.starts_with("--"))
            throw BadInput{t.tr("Unbekannte Option %s.", {quoted(t, command)})};
        else
            throw BadInput{
                t.tr("Unbekannter Befehl %s (tabelle, reihe, streuung, geiger-marsden, bild, strahl, blatt "
                     "oder zusammenfuegen).",
                     {quoted(t, command)})};
        out << buffer.str();
        return status;
    } catch (const BadInput& bad) {
        err << "kernflug-auswertung: " << bad.message << '\n' << t.tr(helpHint);
        return exitBadInput;
    } catch (const OutputFailed& failed) {
        err << "kernflug-auswertung: " << failed.message << '\n';
        return exitOutputFailed;
    }
}

}  // namespace kf
