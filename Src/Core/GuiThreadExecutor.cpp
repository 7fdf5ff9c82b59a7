/*
 * Passes executors to whatever receivers are connected, by emitting one of two static signals.
 */
#include "Core/GuiThreadExecutor.h"

GuiThreadExecutorSignal GuiThreadExecutor::s_signal_exec;
GuiThreadExecutorSignal GuiThreadExecutor::s_signal_remove;

void GuiThreadExecutor::ready()
{
    s_signal_exec.emit(this);
}

void GuiThreadExecutor::remove(GuiThreadExecutor* executor)
{
    s_signal_remove.emit(executor);
}
