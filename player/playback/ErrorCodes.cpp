/*
 * Turns the kind of an engine error into a result code: None gives 0, and Generic falls through to
 * the general Fail.
 */
#include "ErrorCodes.h"

std::uint32_t errorCodeOf(MediaError::Kind kind)
{
    switch (kind) {
    case MediaError::Kind::None:
        return 0;
    case MediaError::Kind::NotFound:
        return ErrorCodes::FileNotFound;
    case MediaError::Kind::ConnectionFailed:
        return ErrorCodes::CannotConnect;
    case MediaError::Kind::Unsupported:
        return ErrorCodes::UnsupportedStream;
    case MediaError::Kind::Generic:
        break;
    }
    return ErrorCodes::Fail;
}
