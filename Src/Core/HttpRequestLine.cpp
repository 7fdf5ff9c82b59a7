#include "Core/HttpRequestLine.h"

#include <locale>
#include <sstream>

namespace
{
bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool isStreamSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Form-decodes a query value: "+" is a space, "%" and the up to two characters after it
// are the byte of the hexadecimal number they start (read as a stream extraction in
// hexadecimal reads it; characters forming no number give 0). A decoded byte is never
// decoded again.
std::string decodeValue(std::string value)
{
    for (char& c : value)
        if (c == '+')
            c = ' ';

    size_t p = value.find('%');
    while (p != std::string::npos)
    {
        const std::string digits = value.substr(p + 1, 2);
        bool blank = true;
        for (char c : digits)
            if (!isStreamSpace(c))
                blank = false;
        if (!blank)
        {
            std::istringstream in(digits);
            in.imbue(std::locale::classic());
            int number = 0;
            in >> std::hex >> number;
            if (in.fail())
                number = 0;
            value.replace(p, 1 + digits.size(), 1, static_cast<char>(static_cast<unsigned>(number) & 0xFFu));
        }
        p = value.find('%', p + 1);
    }
    return value;
}
}

void SplitGetReq(std::string request, std::string& path, std::map<std::string, std::string>& params)
{
    for (int i = 0; i < 2 && !request.empty() && isLineEnd(request.back()); ++i)
        request.pop_back();

    // " HTTP/1.x": the separator, the protocol and its minor version digit. A text of
    // just "HTTP/1.x" has no separator before it and stays whole.
    const size_t n = request.size();
    if (n >= 9 && request.compare(n - 8, 7, "HTTP/1.") == 0)
        request.erase(n - 9);

    const size_t question = request.find('?');
    if (question == std::string::npos)
    {
        path = request;
        return;
    }
    path = request.substr(0, question);

    const std::string query = request.substr(question + 1) + "&";
    size_t begin = 0;
    size_t end;
    while ((end = query.find('&', begin)) != std::string::npos)
    {
        const std::string piece = query.substr(begin, end - begin);
        begin = end + 1;

        std::string name;
        std::string value;
        const size_t equals = piece.find('=');
        if (equals == std::string::npos)
        {
            name = piece;
            value = piece;
        }
        else
        {
            name = piece.substr(0, equals);
            value = piece.substr(equals + 1);
        }
        if (params.find(name) == params.end())
            params.emplace(std::move(name), decodeValue(std::move(value)));
    }
}
