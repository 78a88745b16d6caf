// The console programs' reporter: a terminal shows the player everything, and
// nobody else listens.
#include "app/host_reporter.hpp"

namespace towers {

void HostReporter::board(const BoardReport& /*shown*/) {}
void HostReporter::prompt(Prompt /*kind*/) {}
void HostReporter::ringCount(CountVerdict /*verdict*/, int /*value*/) {}
void HostReporter::command(Command /*kind*/, int /*fromPeg*/, int /*toPeg*/) {}
void HostReporter::moved(int /*fromPeg*/, int /*toPeg*/, int /*ring*/) {}
void HostReporter::moveRefused(int /*fromPeg*/, int /*toPeg*/, int /*ring*/, int /*onto*/) {}
void HostReporter::bell() {}
void HostReporter::end(Ending /*how*/) {}

}  // namespace towers
