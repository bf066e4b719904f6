// Queues of the print service (CUPS, through libcups, which honours
// CUPS_SERVER and the user's client settings): a print file becomes a job.
#pragma once

#include <string>

namespace office {

// Whether queue takes jobs now: it is known to the print service, not
// stopped and accepting jobs. A queue is "name" or "name/instance" (CP932);
// an empty one is the default destination. False with the reason otherwise
// (unknown, stopped, refusing jobs, the service cannot be reached): a
// Japanese sentence (CP932) that names the printer, for the user.
bool QueueReady(const std::string& queue, std::string& error);

// Submits the file at nativePath (a path in the file system's form) to queue
// as a job named title (UTF-8) and waits for it. True once the service says
// the job completed; otherwise false with the reason (the job stopped, was
// cancelled, aborted or held, is no longer listed, its queue stopped, the
// service cannot be reached), worded as QueueReady words it, and a job that
// was made is cancelled, so that it never prints later unasked.
bool SubmitToQueue(const std::string& nativePath, const std::string& queue, const std::string& title,
                   std::string& error);

}  // namespace office
