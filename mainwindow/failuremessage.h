#pragma once

#include "conversionfailure.h"
#include "messagesink.h"

// The error box that tells the user why a conversion could not go on.
Message FailureMessage(const ConversionFailure& failure);
