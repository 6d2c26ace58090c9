// The one version text: the banner and --version show it after "DOS Zorvan
// Ver ", and ZV.Ver reads its number from it.  A macro, so the banner's
// line can be joined to it at compile time.
#pragma once

#define ZORVAN_VERSION "5.05.02 Beta 3"
