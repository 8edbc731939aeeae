#include "app/command_line.h"

namespace ddz {

StartRequest ParseCommandLine(std::span<const std::string_view> args) {
  if (args.empty()) return {};
  if (args.size() > 1) {
    return {StartAction::kUsageError, "zu viele Argumente"};
  }
  const std::string_view arg = args.front();
  if (arg == "--help" || arg == "-h") return {StartAction::kHelp, {}};
  if (arg == "--version" || arg == "-V") return {StartAction::kVersion, {}};
  if (arg == "--demo") return {StartAction::kDemo, {}};
  if (arg.starts_with("-")) {
    return {StartAction::kUsageError, "unbekannte Option \xE2\x80\x9E" +
                                          std::string(arg) + "\xE2\x80\x9C"};
  }
  return {StartAction::kUsageError,
          "unerwartetes Argument \xE2\x80\x9E" + std::string(arg) +
              "\xE2\x80\x9C (das Programm arbeitet im aktuellen "
              "Verzeichnis)"};
}

std::string VersionText() {
  return "DOROREDIDIZ 2.00a - DISKETTENVERWALTUNG\n";
}

std::string UsageHint() {
  return "Aufruf: dororedidiz [--help | --version | --demo]\n";
}

std::string DirectoryInUseText(std::string_view work_dir) {
  return "dororedidiz: Das Verzeichnis wird schon von einem anderen "
         "DOROREDIDIZ benutzt:\n  " +
         std::string(work_dir) +
         "\nZwei Programme in einem Verzeichnis löschten einander die "
         "Arbeitsdateien;\nbitte das andere zuerst beenden (Quit) oder ein "
         "anderes Verzeichnis nehmen.\n";
}

std::string HelpText() {
  return R"(Aufruf: dororedidiz [--help | --version | --demo]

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
