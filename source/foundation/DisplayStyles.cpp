/*
 * Defines both styles with the values they have at start.
 */
#include "foundation/DisplayStyles.h"

#include "foundation/AngleText.h"
#include "foundation/LengthFormatting.h"

int16_t gLengthDisplayStyle = kLengthStyleFeetInches;
int16_t gAngleDisplayStyle = kAngleStyleDecimal;
