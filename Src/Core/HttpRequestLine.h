#pragma once

#include <map>
#include <string>

// Splits the target of an HTTP request line received by the local web server into its
// path and its query parameters. `request` is the line from the separator after the
// method onwards, so it may still end with " HTTP/1.x" and a line end; both are dropped.
// `path` is overwritten. Each parameter's value is form-decoded ("+" is a space, "%XX"
// is the byte XX); names and the path are kept as they are. `params` is not cleared:
// the first occurrence of a name wins, over later ones and over entries already there.
// A "%" followed by nothing but white space (or by nothing) carries no code and is kept.
void SplitGetReq(std::string request, std::string& path, std::map<std::string, std::string>& params);
