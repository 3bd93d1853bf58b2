// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/caught_failure.h"

#include "core/base/conversion_error.h"
#include "core/base/stop_flag.h"

#include <exception>
#include <new>

namespace kobaru {

// Rethrows the exception being handled to sort it by type into a failure, or nothing for a stop.
std::optional<Failure> caughtFailure() {
    try {
        // Outside a catch block this bare rethrow calls std::terminate.
        throw;
    } catch (const ConversionStopped&) {
        return std::nullopt;
    } catch (const ConversionError& e) {
        return e.failure();
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, its base, or it would be reported as Unexpected.
        return Failure{FailureKind::OutOfMemory};
    } catch (const std::exception& e) {
        return Failure{FailureKind::Unexpected, {}, 0, 0, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return Failure{FailureKind::Unexpected};
    }
}

}  // namespace kobaru
