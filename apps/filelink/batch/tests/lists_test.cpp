// The batch log pieces, the update-time list and the document file lists.
#include "apps/filelink/batch/tests/batch_fixture.h"

namespace filelinktest {
namespace {

class BatchListsTest : public BatchTest {};

}  // namespace
}  // namespace filelinktest
