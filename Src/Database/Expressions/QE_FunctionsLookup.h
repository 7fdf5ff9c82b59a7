#pragma once

#include "Database/Expressions/QE_Token.h"

class Query;

// The lookup functions: the facts of a cash limit, the name or sortable value of a final
// hand, card images and a sortable value of cards, the buddy test, and the general lookup
// lookup_from_id. They read the lookup manager's cached tables of the active database
// (LookupManager::sm_inst), the currency manager's rates and the buddy list; unknown ids
// give the lookup manager's defaults. The classes constructed with the query do not read
// it. Stateless; any evaluating thread (the managers guard their own tables).

#define VN_QE_FUNCTION(ClassName)                                                                                      \
    class ClassName : public QE_Function                                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        ClassName();                                                                                                   \
        QE_Token execute(Array<QE_Token> arguments) override;                                                          \
    };
#define VN_QE_QUERY_FUNCTION(ClassName)                                                                                \
    class ClassName : public QE_Function                                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit ClassName(Query* query);                                                                              \
        QE_Token execute(Array<QE_Token> arguments) override;                                                          \
    };

// lookup_limit_desc( id_limit ): the limit's name.
VN_QE_QUERY_FUNCTION(QE_OperatorLookupLimitDesc)
// lookup_limit_bb( id_limit ): the big blind (double).
VN_QE_QUERY_FUNCTION(QE_OperatorLookupLimitBB)
// lookup_limit_currency( id_limit ): the currency code, "USD" when unknown.
VN_QE_QUERY_FUNCTION(QE_OperatorLookupLimitCurrency)
// lookup_limit_info( id_limit , info ): 'bb', 'sb', 'desc', 'nl', 'pl' or 'sortval'.
VN_QE_QUERY_FUNCTION(QE_OperatorLookupLimitInfo)
// lookup_from_id( id , lookup )
VN_QE_QUERY_FUNCTION(QE_FunctionLookupFromId)
// lookup_handrank( id_final_hand , showed , folded ): the hand's name or the fold street.
VN_QE_FUNCTION(QE_FunctionLookupHandRank)
// lookup_handrankval( id_final_hand , showed , folded ): 0 to 3 for folds, 4 when not
// shown, else higher for better hands; clamped to the 32-bit range.
VN_QE_FUNCTION(QE_FunctionLookupHandRankValue)
// lookup_cards( id1 , id2, ... ): one image markup of the cards' deck pictures.
VN_QE_FUNCTION(QE_FunctionLookupCards)
// lookup_cards_sort( id1 , id2, ... ): two decimal digits per card, the first card most
// significant.
VN_QE_FUNCTION(QE_FunctionLookupCardsSort)
// lookup_isbuddy( player_name , id_site )
VN_QE_FUNCTION(QE_FunctionLookupIsBuddy)

#undef VN_QE_FUNCTION
#undef VN_QE_QUERY_FUNCTION

// The low-hand text of a five-digit rank ("54321" gives "5,4,3,2,A"); empty for any
// other length.
wxString qeLowHandText(const wxString& rank);
