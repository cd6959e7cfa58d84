#pragma once
#include <gtest/gtest.h>

#include <QByteArray>

#include "core/Declaration_Module.h"
#include "core/TRZ_program.h"
#include "generators/engine/GeneratParClass.h"
#include "params/Zuruzov_DA1_Module.h"

// Builds the parameter table once and hands out parents with chosen bytes.
class GeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Zuruzov_DA1_Module::Load_Orv_Parameters(); }
    void TearDown() override {
        // Tests that bend a descriptor put the table back.
        Zuruzov_DA1_Module::Load_Orv_Parameters();
    }

    // A record whose every byte is in its range's lower half, or a fixed value.
    static QByteArray record(uint8_t fill) { return QByteArray(TRZ_program::kSize, char(fill)); }
    static TRZ_program program(const QByteArray& data) {
        TRZ_program p;
        p.SetData(data);
        return p;
    }
    static void putParent(int bank, int slot, const QByteArray& data) {
        Declaration_Module::EVL_PROG[size_t(bank)][size_t(slot)].SetData(data);
    }
    static uint8_t at(const TRZ_program& p, int i) { return p.byteAt(i); }
    // A row's generator-table index for a program byte (-1 when no row names it).
    static int rowOf(const GeneratParClass& g, int byte) {
        for (int r = 0; r <= g.GenPar_Count; ++r)
            if (g.GenPar_Inx[size_t(r)] == byte) return r;
        return -1;
    }
    static void excludeAll(GeneratParClass& g) {
        for (int r = 0; r <= g.GenPar_Count; ++r) g.set_ParFilter(r, true);
    }
};
