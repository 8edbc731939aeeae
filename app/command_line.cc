/*
 * Turns the program's arguments into a StartRequest and supplies the German texts printed around a
 * start. ParseCommandLine gathers options and operands in one pass from left to right and judges
 * them only afterwards, so a command may stand before or behind its operands. OperandProblem holds
 * the rules for each action, and an empty string from it or from CatalogueNameProblem means that
 * nothing is wrong. Mistakes are not thrown: Usage wraps the text in a request with kUsageError.
 * No file is opened here, so an accepted request can still fail when it runs.
 */
#include "app/command_line.h"

#include "collection/command_context.h"
#include "collection/read_in_sources.h"
#include "os/cp437.h"

namespace ddz {

namespace {

struct CommandOption {
  std::string_view name;
  StartAction action;
};

// An option must match one of these names in full; abbreviations are unknown options. "-C" and
// "--name" are absent because they take a value and are handled before this table is searched.
constexpr CommandOption kCommandOptions[] = {
    {"--help", StartAction::kHelp},       {"-h", StartAction::kHelp},
    {"--version", StartAction::kVersion}, {"-V", StartAction::kVersion},
    {"--demo", StartAction::kDemo},       {"--search", StartAction::kSearch},
    {"--read-in", StartAction::kReadIn},  {"--export", StartAction::kExport},
    {"--import", StartAction::kImport}};

// Starts from a fresh request, so a directory, operands or disk name read before the mistake are
// dropped.
StartRequest Usage(std::string error) {
  StartRequest request;
  request.action = StartAction::kUsageError;
  request.error = std::move(error);
  return request;
}

// Whether the name has the extension (a to z in either case).
bool HasExtension(std::string_view name, std::string_view extension) {
  // The last dot counts: "A.B.KAT" has the extension "KAT". Only the name's part is upper-cased,
  // so the extension must be passed in capitals and without a dot. The npos test must come first,
  // since npos + 1 wraps to 0 and a bare "KAT" would pass as its own extension.
  const auto dot = name.rfind('.');
  return dot != std::string_view::npos &&
         ToUpperAZ(name.substr(dot + 1)) == extension;
}

// A catalogue the command line writes: a name of the current directory
// with a base name of 1 to 8 characters, as the screens create them.
std::string CatalogueNameProblem(std::string_view name,
                                 std::string_view extension) {
  // The length is counted in code page 437, where a character is one byte: the base of
  // "ÜBUNGEN1.KAT" has 8 there but 9 in UTF-8, and is accepted.
  const std::string cp437 = Utf8ToCp437(name);
  const auto dot = cp437.rfind('.');
  const std::string base = cp437.substr(0, dot);
  // The base ends at the last dot, so a dot still in it means a second one, as in "A.B.KAT".
  // Refusing slashes, backslash and colon keeps the file in the current directory. A character
  // that the code page lacks does not survive the way there and back, which the last comparison
  // notices.
  if (!HasExtension(name, extension) || base.empty() || base.size() > 8 ||
      base.find_first_of(". ,/\\:") != std::string::npos ||
      Cp437ToUtf8(cp437) != name) {
    return InGermanQuotes(name) +
           " ist kein Katalogname (1 bis 8 Zeichen ohne " +
           "Punkt, Leerzeichen und Komma, dann ." + std::string(extension) +
           ", im aktuellen Verzeichnis)";
  }
  return {};
}

// The operands a command needs; "" when they fit.
std::string OperandProblem(const StartRequest& r) {
  // Each case checks the count before it indexes the operands; RunCommand later indexes them
  // without a test and relies on this.
  const std::size_t n = r.operands.size();
  switch (r.action) {
    case StartAction::kSearch:
      if (n != 1) return "--search braucht genau ein MUSTER";
      if (r.operands[0].empty()) return "das MUSTER von --search ist leer";
      if (Cp437ToUtf8(Utf8ToCp437(r.operands[0])) != r.operands[0])
        return "das MUSTER von --search hat Zeichen, die Codepage 437 nicht "
               "kennt";
      return {};
    case StartAction::kExport:
      if (n != 1) return "--export braucht genau eine DATEI";
      // Unlike a catalogue to be written, one to be read may have a path and a long name:
      // "disks/Spiele.kat" passes.
      if (!HasExtension(r.operands[0], "ETT") &&
          !HasExtension(r.operands[0], "KAT"))
        return "--export liest nur Kataloge (.ETT oder .KAT): " +
               InGermanQuotes(r.operands[0]);
      return {};
    case StartAction::kImport:
      if (n != 2) return "--import braucht eine CSV-DATEI und eine DATEI.ETT";
      // Only the target has to be a catalogue name; the CSV file in front of it may be any path.
      return CatalogueNameProblem(r.operands[1], "ETT");
    case StartAction::kReadIn:
      if (n < 2)
        return "--read-in braucht eine DATEI.KAT und mindestens eine QUELLE";
      // The catalogue is counted too, so a single source means n is 2.
      if (r.disk_name && n != 2)
        return "--name gilt nur für eine einzige QUELLE";
      if (r.disk_name) {
        if (std::string problem = DiskNameProblem(*r.disk_name);
            !problem.empty())
          return "--name: " + problem;
      }
      return CatalogueNameProblem(r.operands[0], "KAT");
    // Running, help, version and demo take no operands. A directory given alone is refused as
    // well; it has to follow "-C".
    default:
      if (n == 0) return {};
      return "unerwartetes Argument " + InGermanQuotes(r.operands[0]) +
             " (das Programm arbeitet im aktuellen Verzeichnis)";
  }
}

}  // namespace

// Without a command option the action stays kRun. The first mistake found ends the parsing, so
// just one is reported.
StartRequest ParseCommandLine(std::span<const std::string_view> args) {
  StartRequest request;
  bool command_given = false;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-" and an empty argument are operands, and so is everything behind "--": in
    // "--search -- -X*" the pattern is "-X*".
    if (options_end || !arg.starts_with("-") || arg == "-") {
      request.operands.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    if (arg == "-C" || arg == "--name") {
      if (i + 1 == args.size())
        return Usage(std::string(arg) + " braucht einen Wert");
      // The next argument is taken as the value even if it looks like an option: "--name --export"
      // names the disk "--export". When "-C" or "--name" is repeated, the last value wins.
      const std::string value(args[++i]);
      if (arg == "-C") {
        if (value.empty()) return Usage("-C braucht ein Verzeichnis");
        request.directory = value;
      } else {
        request.disk_name = value;
      }
      continue;
    }
    if (arg.starts_with("--name=")) {
      // The prefix "--name=" is 7 characters long. With nothing behind it the disk name is set but
      // empty, which differs from not being set and still goes through DiskNameProblem.
      request.disk_name = std::string(arg.substr(7));
      continue;
    }
    const CommandOption* option = nullptr;
    for (const CommandOption& known : kCommandOptions) {
      if (known.name == arg) option = &known;
    }
    if (option == nullptr)
      return Usage("unbekannte Option " + InGermanQuotes(arg));
    // A second command is refused even if it repeats the first, as in "--help -h".
    if (command_given) return Usage("zu viele Argumente");
    command_given = true;
    request.action = option->action;
  }
  // Tested after the loop because "--name" may stand before "--read-in".
  if (request.disk_name && request.action != StartAction::kReadIn)
    return Usage("--name gilt nur für --read-in");
  if (std::string problem = OperandProblem(request); !problem.empty())
    return Usage(std::move(problem));
  return request;
}

std::string VersionText() {
  return "DOROREDIDIZ 2.00a - DISKETTENVERWALTUNG\n";
}

// Ends with a line break, since it is printed as it stands behind an error line and also opens the
// help text.
std::string UsageHint() {
  return "Aufruf: dororedidiz [-C VERZ] [--help | --version | --demo]\n"
         "       dororedidiz [-C VERZ] --search MUSTER\n"
         "       dororedidiz [-C VERZ] --read-in DATEI.KAT [--name NAME] "
         "QUELLE...\n"
         "       dororedidiz [-C VERZ] --export DATEI\n"
         "       dororedidiz [-C VERZ] --import DATEI.csv DATEI.ETT\n";
}

std::string DirectoryInUseText(std::string_view work_dir) {
  return "dororedidiz: Das Verzeichnis wird schon von einem anderen "
         "DOROREDIDIZ benutzt:\n  " +
         std::string(work_dir) +
         "\nZwei Programme in einem Verzeichnis löschten einander die "
         "Arbeitsdateien;\nbitte das andere zuerst beenden (Quit) oder ein "
         "anderes Verzeichnis nehmen.\n";
}

// The raw string begins with a line break, which makes the blank line below the usage lines; its
// indentation is printed as written. Nothing ties the text to kCommandOptions or to the settings,
// so a changed option has to be changed here by hand.
std::string HelpText() {
  return UsageHint() + R"(
DOROREDIDIZ 2.00a - DISKETTENVERWALTUNG: Disketten katalogisieren und
Etiketten drucken, im Textmodus (mindestens 80 x 25 Zeichen).

Ohne Argument startet das Programm im aktuellen Verzeichnis; dort liegen
alle Daten: Etiketten-Kataloge (*.ETT), Datei-Kataloge (*.KAT) und der
eingestellte Drucker (PRNST.INI).

Optionen:
  --help      diese Hilfe zeigen
  --version   die Version zeigen
  --demo      Beispieldaten im aktuellen Verzeichnis anlegen
              (Kataloge Testrun.ETT, Spiele.ETT, Demo.KAT, ein Epson
              als Drucker in PRNST.INI und die Beispiel-Disketten A/ und
              B/; nur wenn es keine dieser Dateien schon gibt)
  -C VERZ     in VERZ statt im aktuellen Verzeichnis arbeiten

Sammlungen (ohne Bildschirm; Ausgabe UTF-8, Meldungen auf stderr;
Exit-Status 0 erledigt, 1 nichts gefunden oder abgebrochen, 2 falscher
Aufruf):
  --search MUSTER
              alle Datei-Kataloge (*.KAT) und Etiketten-Kataloge (*.ETT)
              durchsuchen: MUSTER ist ein DOS-Muster (* und ?, ohne Punkt
              jede Endung) für Dateiname und Endung, in Etiketten ein Text
              in Programm-Name, Version, Disk-Name, Kategorie, Kommentaren
              Beispiel: dororedidiz --search 'WORD*.EXE'
  --read-in DATEI.KAT QUELLE...
              jede QUELLE (Disketten-Abbild, Diskettenlaufwerk oder
              Verzeichnis) als eine Diskette einlesen, wie "Dateien
              Einlesen"; Disk-Name: --name NAME (nur bei einer QUELLE),
              sonst die Datenträgerbezeichnung, sonst der Dateiname
              Beispiel: dororedidiz --read-in Spiele.KAT disks/*.img
  --export DATEI
              einen Katalog (.ETT oder .KAT) als CSV ausgeben
              Beispiel: dororedidiz --export Testrun.ETT > testrun.csv
  --import DATEI.csv DATEI.ETT
              die Zeilen einer CSV-Datei (wie --export sie schreibt) an
              einen Etiketten-Katalog anhängen; bei einer fehlerhaften
              Zeile wird nichts geschrieben
              Beispiel: dororedidiz --import testrun.csv Neu.ETT

Bedienung: Die Menüs öffnen sich mit ihrem Buchstaben (E Etikett,
S Disk/Datei, A Drucken, H Hilfsprogramme) oder der Maus; F1 zeigt im
Hauptmenü die Hilfe, der Punkt "Hilfe" jedes Menüs die Hilfe zu seinen
Befehlen; Esc bricht ab. Beenden: Q und dann "JA" wählen.

Umgebungsvariablen:
  DOROREDIDIZ_DRIVE_A   Laufwerk A: ein Verzeichnis, ein Disketten-Abbild
                        (.img, .ima) oder ein Diskettenlaufwerk (/dev/fd0);
                        Abbilder über mtools (Vorgabe /media/floppy0)
  DOROREDIDIZ_DRIVE_B   dasselbe für Laufwerk B: (Vorgabe /media/floppy1)
  DOROREDIDIZ_DRIVE_A_SIZE, DOROREDIDIZ_DRIVE_B_SIZE
                        Größe in KB, die "Formatieren" einem Abbild ohne
                        Diskettengröße gibt (Vorgabe 1440)
  DOROREDIDIZ_DRIVE_C   Verzeichnis für Laufwerk C: (Vorgabe: das aktuelle)
  DOROREDIDIZ_PRINTER   Drucker: Gerät, Datei oder "|Befehl"
                        (Vorgabe: die Datei LPT1.PRN im aktuellen Verzeichnis)
  DOROREDIDIZ_LABEL_LINES  setzt das Programm für den Druckbefehl eines
                        Etikettendrucks: Druckerzeilen je Etikett
  DOROREDIDIZ_PAPER     a4 oder letter: Papier der Druckvorschau
  NO_COLOR              nicht leer: einfarbige Darstellung
  DOROREDIDIZ_COLORS    16: die Farben des Terminals; truecolor: die genauen
                        CGA-Farben als RGB (Vorgabe: RGB, wenn das Terminal
                        24-Bit-Farben meldet)
  ESCDELAY              Wartezeit in ms, bis Esc allein als Esc-Taste gilt
                        (ohne Angabe 10, länger bei langsamer Verbindung)

Mehr in der Handbuchseite: man dororedidiz
)";
}

}  // namespace ddz
