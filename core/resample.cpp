/*
 * Passes each resampling straight to resampleReference, whose preconditions therefore apply here.
 */
#include "core/resample.h"

#include "core/resample_reference.h"

namespace kobaru {

Picture resample(const Picture& source, int width, int height)
{
    return resampleReference(source, width, height);
}

}  // namespace kobaru
