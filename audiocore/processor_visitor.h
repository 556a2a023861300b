#pragma once

// Visitor that Processor::accept applies to one processor.

namespace Tolvek::AudioCore
{

class Processor;

class IProcessorVisitor
{
public:
    virtual void visit(Processor& processor) noexcept = 0;

protected:
    ~IProcessorVisitor() = default;
};

} // namespace Tolvek::AudioCore
