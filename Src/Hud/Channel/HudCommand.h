#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

// The one message of the HUD channel between Velvane4 and VelvaneHud4: a command type and
// an ordered list of typed parameters. Both programs compile this class, so the wire form
// below is the contract between them; it never changes without a new protocol version.
//
// Wire form of one command, in host byte order (both programs share one machine):
//   offset 0  u32  length: the command's size in bytes, header included (the encoder
//                  stores the low 16 bits and zeros above them)
//   offset 4  u8   reserved, 0
//   offset 5  u8   type (low 8 bits of the command type)
//   offset 6  u16  count of parameters
//   offset 8  ...  each parameter: one tag byte, then its value:
//                  1 bool (1 byte), 2 int8 (1), 3 uint8 (1), 4 and 5 int16 (2),
//                  6 int32 (4), 7 uint32 (4), 8 float (4), 9 double (8),
//                  10 string (u16 byte count n, then n bytes of UTF-8, no terminator)
// Any other tag is the tag byte alone. The next command starts at the length field's
// distance, not where the parameters ended.
//
// Limits of the format: a command must stay below 65,536 bytes (only 16 bits of the size
// reach the length field), which also bounds a string to fewer than 65,536 bytes and the
// count to fewer than 65,536 parameters. Senders check isSendable before writing.
//
// A command is a value: copying copies its parameters. Not synchronised; one thread per
// object.

enum hud_cmd_e : int32_t
{
    // Velvane4 to VelvaneHud4
    HUD_CMD_PING = 1,
    HUD_CMD_OPTION = 2,
    HUD_CMD_GUI_SIGNAL = 3,
    HUD_CMD_WINDOW_UPDATER = 4,
    HUD_CMD_ITEM = 5,
    HUD_CMD_TAGS = 6,
    HUD_CMD_FILTERS = 7,
    HUD_CMD_UPDATE_HAND = 8,
    HUD_CMD_DELETE_HAND = 9,
    // VelvaneHud4 to Velvane4
    HUD_CMD_PONG = 10,
    HUD_CMD_WINDOW_UPDATER_REQUEST = 11,
    HUD_CMD_ITEM_REQUEST = 12,
    HUD_CMD_ITEM_CLICK_DATA = 13,
    HUD_CMD_COPY_HAND = 14,
    HUD_CMD_NOTE_SAVE = 15,
    HUD_CMD_TOGGLE_BUDDY = 16,
    HUD_CMD_APP_CALLBACK = 17,
    HUD_CMD_REPLAY_API_NOTE = 20,
};

// The first parameter of an item command (HUD_CMD_ITEM) and of an item request: what is
// done to the item.
namespace HudItemSub
{
enum sub_e : uint8_t
{
    SUB_CREATE = 44,
    SUB_DESTROY = 45,
    SUB_SET_POSITION = 46,
    SUB_SET_TEXT = 47,
    SUB_ADD_POPUP = 48,
    SUB_ADD_POPUP_GROUP = 49,
    SUB_SET_POPUP_INDEX = 50,
    SUB_SET_PLAYER = 51,
    SUB_SET_TOOLTIP = 52,
    SUB_SET_CARDS = 53,
    SUB_SET_NOTES = 54,
    SUB_SET_FILTER = 55,
    SUB_SET_FILTER_LABEL = 56,
    SUB_SHOW_FILTER = 57,
    REQ_SET_POSITION = 58,
};
}

// The first parameter of a window-updater command (HUD_CMD_WINDOW_UPDATER): what is done
// to the table's overlay.
namespace HudWindowSub
{
enum sub_e : uint8_t
{
    SUB_CREATE = 0,
    SUB_DESTROY = 1,
    SUB_REFRESH = 2,
    SUB_ADD_ITEM = 3,
    SUB_REMOVE_ITEMS = 4,
    SUB_SHOW_ITEM = 5,
    SUB_HIDE_ITEM = 6,
    SUB_SET_ENABLE = 7,
    SUB_SET_PROFILE = 8,
    SUB_SET_MENU_ITEM_POS = 9,
    SUB_SET_CONFIGURE_MUCKED = 10,
    SUB_HAND = 11,
    SUB_ADD_TABLE_SELECT_HAND = 12,
    SUB_DELETE_TABLE_SELECT_HAND = 13,
    SUB_UPDATE_TABLE_SELECT_HAND = 14,
    SUB_SET_GLOBAL_MESSAGE = 15,
    SUB_SET_GLOBAL_MESSAGE_POSITION = 16,
    SUB_SET_GLOBAL_MESSAGE_COLOR = 17,
    SUB_SET_GLOBAL_MESSAGE_FONT = 18,
    SUB_POPUP_IMAGE = 19,
};
}

class HudCommand
{
public:
    // Parameter tags as they stand on the wire.
    enum tag_e : uint8_t
    {
        TAG_BOOL = 1,
        TAG_INT8 = 2,
        TAG_UINT8 = 3,
        TAG_INT16 = 4,
        TAG_INT16_ALT = 5,
        TAG_INT32 = 6,
        TAG_UINT32 = 7,
        TAG_FLOAT = 8,
        TAG_DOUBLE = 9,
        TAG_STRING = 10,
    };

    static constexpr int headerSize = 8;
    // The largest size the length field carries.
    static constexpr int maxSize = 0xFFFF;

    explicit HudCommand(hud_cmd_e type = static_cast<hud_cmd_e>(0));

    // Starts over as an empty command of the type (size 8, no parameters), keeping the
    // storage so that one record can carry a series of commands.
    void command(hud_cmd_e type);

    void push(bool value);
    void push(unsigned char value);
    void push(int value);
    void push(unsigned int value);
    void push(double value);
    void push(const wxString& value);
    // UTF-8 text; without this overload a literal would be pushed as a bool.
    void push(const char* value);

    // Parameter `index`, or the neutral value (false, 0, 0.0, "") when the index is past
    // the end or the parameter carries another tag. Tags are never converted.
    bool param_bool(unsigned index) const;
    unsigned char param_uint8(unsigned index) const;
    int param_int32(unsigned index) const;
    unsigned int param_uint32(unsigned index) const;
    double param_double(unsigned index) const;
    wxString param_string(unsigned index) const;

    hud_cmd_e type() const { return m_type; }
    int size() const { return m_size; }
    unsigned count() const { return static_cast<unsigned>(m_params.size()); }
    // The tag of parameter `index`; 0 past the end.
    uint8_t tag(unsigned index) const;

    // Whether the command fits the format's limits and may be put on the wire.
    bool isSendable() const { return m_size <= maxSize; }

    // Writes the wire form at `destination`, which has room for size() bytes; returns the
    // size.
    int write(void* destination) const;

    // Decodes the command at `source`, reading nothing at or past `end`. Returns the start
    // of the next command (source plus the length field). A record that cannot be a
    // command there (a length below the header, a length or a parameter reaching past
    // `end` or past its own length) leaves this command empty (type 0) and returns null.
    const uint8_t* read(const void* source, const void* end);

private:
    // A string's bytes live in m_text, so that a parameter holds no memory of its own and
    // a record reused for a series of commands allocates nothing once warm.
    struct Param
    {
        uint8_t tag = 0;
        union
        {
            bool b;
            int8_t i8;
            uint8_t u8;
            int16_t i16;
            int32_t i32;
            uint32_t u32;
            float f;
            double d;
            struct
            {
                uint32_t offset;
                uint32_t length;
            } text;
        } value{};
    };

    Param& append(uint8_t tag, int encodedSize);
    void appendText(const char* bytes, size_t length);
    const Param* find(unsigned index, uint8_t tag) const;
    void clear();

    hud_cmd_e m_type;
    int m_size = headerSize;
    std::vector<Param> m_params;
    std::string m_text; // the UTF-8 bytes of every string parameter, back to back
};
