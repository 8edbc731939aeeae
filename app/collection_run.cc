#include "app/collection_run.h"

#include <cstdio>
#include <ext/stdio_sync_filebuf.h>
#include <ostream>
#include <string>

#include "app/error_handler.h"
#include "collection/command_context.h"
#include "collection/export_catalogue.h"
#include "collection/import_labels.h"
#include "collection/read_in_sources.h"
#include "collection/search_catalogues.h"
#include "os/cp437.h"

namespace ddz {
namespace {

// The texts of the errors a command line run meets beside those the error
// window knows.
std::string MoreErrorText(int number) {
  switch (number) {
    case err::kFileAlreadyExists:
      return "Datei existiert bereits";
    case err::kInputPastEnd:
      return "Eingabe hinter dem Dateiende";
    case err::kPermissionDenied:
      return "Zugriff verweigert (schreibgeschützt)";
    case err::kPathFileAccessError:
      return "Pfad-/Dateizugriffsfehler";
    case err::kPathNotFound:
      return "Pfad nicht gefunden";
    default:
      return {};
  }
}

std::string Describe(const RuntimeError& error) {
  std::string text = Cp437ToUtf8(ErrorMessage(error.number()));
  if (text.empty()) text = MoreErrorText(error.number());
  std::string out = "Fehler " + std::to_string(error.number());
  if (!text.empty()) out += " (" + text + ")";
  // what() is "ERR n" or "ERR n: detail".
  const std::string what = error.what();
  if (const auto colon = what.find(": "); colon != std::string::npos)
    out += ": " + what.substr(colon + 2);
  return out;
}

int RunCommand(const StartRequest& request, const CommandContext& context) {
  const std::vector<std::string>& operands = request.operands;
  try {
    switch (request.action) {
      case StartAction::kSearch:
        return SearchCatalogues(context, operands[0]);
      case StartAction::kReadIn:
        return ReadInSources(
            context, operands[0],
            std::vector<std::string>(operands.begin() + 1, operands.end()),
            request.disk_name);
      case StartAction::kExport:
        return ExportCatalogue(context, operands[0]);
      case StartAction::kImport:
        return ImportLabels(context, operands[0], operands[1]);
      default:
        return kExitUsage;
    }
  } catch (const RuntimeError& error) {
    context.out.flush();
    context.err << kMessagePrefix << Describe(error) << '\n';
    return kExitNothingOrStopped;
  }
}

}  // namespace

int RunCollectionCommand(const StartRequest& request, const Settings& settings,
                         const std::filesystem::path& work_dir) {
  DosFiles files(work_dir, DriveMap::FromSettings(settings, work_dir),
                 Mtools::FromSettings(settings));
  SystemClock clock;
  // The standard output and error as std::cout and std::cerr are made: on
  // the C library's streams, the error unit-buffered and tied to the
  // output. Made here rather than by <iostream>, whose static set-up would
  // build every stream and the whole C++ locale at each start of the
  // program, 100 KB of memory that the screens never use.
  __gnu_cxx::stdio_sync_filebuf<char> out_buffer(stdout);
  __gnu_cxx::stdio_sync_filebuf<char> err_buffer(stderr);
  std::ostream out(&out_buffer);
  std::ostream err(&err_buffer);
  err.setf(std::ios_base::unitbuf);
  err.tie(&out);
  const CommandContext context{files, out, err, Describe, clock};
  int status = RunCommand(request, context);
  // What did not reach the standard output (a full disk, a closed pipe) is
  // a failed run, not a finished one: an export cut short must not pass
  // for the whole catalogue.
  out.flush();
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    err << kMessagePrefix
        << "Die Ausgabe konnte nicht vollständig geschrieben werden\n";
    if (status == kExitDone) status = kExitNothingOrStopped;
  }
  return status;
}

}  // namespace ddz
