// A customer's dialogue text.
#include "onlookers/npc_customers.h"

void NPCCustomers::SetText(std::string text) {
    if (diallogueText) diallogueText->text = std::move(text);
}
