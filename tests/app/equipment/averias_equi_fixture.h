// Equipment breakdowns on a fresh database (today 2025-06-10): machine
// E-0001 of NORTE SL with B1 (closed, group MOTOR, a labour, a parts and an
// external-work line) and B2 (open, group FRENOS).
#pragma once

#include <string>

#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {

// Seeds one machine and two breakdowns for the tests that derive from it. SetUp creates the
// catalogue rows first, because the machine, the breakdowns and their group rows store the codes
// these return. AveriaEqui then writes a breakdown's header, and LineasAveria and GrupoAveria
// attach detail rows to it through COD_AVERIA. The codes of catalogue rows, machine and breakdowns
// stay in members for the tests. B1's header totals are typed in, not computed from its lines, so
// the two must be changed together.
class AveriasEquiTest : public EquiposTest {
 protected:
  // gtest runs the constructor before SetUp, so the fixed date is already in place when the base
  // SetUp starts.
  AveriasEquiTest() { hoy_ = QDate(2025, 6, 10); }

  void SetUp() override {
    EquiposTest::SetUp();
    // Only the path is formed here; this SetUp writes no settings to it.
    ini_ = QString::fromStdString(carpeta_) + "/Config.ini";
    empresa_ = Catalogo("Empresas", "EMPRESA", "NORTE SL");
    taller_ = Catalogo("Talleres", "TALLER", "TALLER NORTE");
    motor_ = Catalogo("GrupoAverias", "GRUPO", "MOTOR");
    frenos_ = Catalogo("GrupoAverias", "GRUPO", "FRENOS");
    e1_ = Maquina("E-0001", "0", 100, 0, "MARCA E", 0, "MODELO E");
    Cambiar("Equipos1", e1_, {{"EMPRESA", engine::TValue(empresa_)}, {"S_EMPRESA", engine::TValue(std::string("NORTE SL"))}});
    // The total is the sum of the four partial totals set next: 72.60 + 60.50 + 121.00 + 24.20 =
    // 278.30.
    b1_ = AveriaEqui(e1_, QDate(2025, 3, 3), QDate(2025, 3, 5), taller_, "TALLER NORTE", 278.30);
    // AveriaEqui stores just the grand total, so the partial ones are added afterwards.
    // DIAS_TALLER 2 is the span from 3 to 5 March.
    Cambiar("AveriasEqui", b1_, {{"TOTAL_MOB", engine::TValue(72.60)}, {"TOTAL_MAT", engine::TValue(60.50)},
                                    {"TOT_MOB_REP_EXT", engine::TValue(121.00)},
                                    {"TOT_MAT_REP_EXT", engine::TValue(24.20)}, {"HORAS", engine::TValue(2.0)},
                                    {"DIAS_TALLER", engine::TValue(2)}});
    LineasAveria(b1_, e1_);
    GrupoAveria(b1_, e1_, motor_, "MOTOR");
    // The invalid QDate is what makes this breakdown open; it also has no workshop, a zero total
    // and no cost lines.
    b2_ = AveriaEqui(e1_, QDate(2025, 6, 2), QDate(), 0, "", 0);
    GrupoAveria(b2_, e1_, frenos_, "FRENOS");
  }

  // A breakdown: open ('T', ESTADO_AVER 0) without an exit date.
  int AveriaEqui(int equipo, const QDate& entrada, const QDate& salida, int taller, const std::string& s_taller,
                 double total) {
    const bool abierta = !salida.isValid();
    // Plate, brand and company are those of E-0001 whatever equipo is passed, so a breakdown of
    // another machine would need its own values. empresa_ must be set before the call.
    calc::testing::TFila f = {{"COD_EQUIPO", engine::TValue(equipo)},
               {"S_MATRI_EQUI", engine::TValue(std::string("E-0001"))},
               {"S_MARCA_EQUI", engine::TValue(std::string("MARCA E"))},
               {"EMPRESA", engine::TValue(empresa_)},
               {"S_EMPRESA", engine::TValue(std::string("NORTE SL"))},
               {"FECHAINICIO", calc::DiaMotor(entrada)},
               {"ESTADO", engine::TValue(std::string(abierta ? "T" : "R"))},
               {"ESTADO_AVER", engine::TValue(abierta ? 0 : 1)},
               {"TALLER", engine::TValue(taller)},
               {"S_TALLER", engine::TValue(s_taller)},
               {"TOTAL_REP", engine::TValue(total)}};
    // An open breakdown leaves FECHAFIN out of the insert instead of storing an invalid date.
    if (!abierta) f.push_back({"FECHAFIN", calc::DiaMotor(salida)});
    return Insertar("AveriasEqui", f);
  }
  // B1's lines: labour 2 h x 30 at 21 %, parts 1 x 50 at 21 %, external
  // work 2 h x 50 and materials 20 at 21 %.
  void LineasAveria(int averia, int equipo) {
    // 60 at 21 % gives 12.6 of tax and 72.6 in total, the TOTAL_MOB of B1's header.
    Insertar("HorRepAverEqui", {{"COD_AVERIA", engine::TValue(averia)}, {"COD_EQUIPO", engine::TValue(equipo)},
                                {"FECHA", Dia(2025, 3, 5)}, {"HORAS_TRABAJO", engine::TValue(2.0)},
                                {"PRECIO_HORA", engine::TValue(30.0)}, {"IMPORTE", engine::TValue(60.0)},
                                {"BASE_IMPONIBLE", engine::TValue(60.0)}, {"IMPUESTOS", engine::TValue(12.6)},
                                {"TOTAL", engine::TValue(72.6)}});
    // 50 + 10.5 = 60.5, the TOTAL_MAT of the header.
    Insertar("RepuAveriasEqui", {{"COD_AVERIA", engine::TValue(averia)}, {"COD_EQUIPO", engine::TValue(equipo)},
                                 {"FECHA", Dia(2025, 3, 4)}, {"CANTIDAD", engine::TValue(1.0)},
                                 {"PRECIO", engine::TValue(50.0)}, {"IMPORTE", engine::TValue(50.0)},
                                 {"BASE_IMPONIBLE", engine::TValue(50.0)}, {"IMPUESTOS", engine::TValue(10.5)},
                                 {"TOTAL", engine::TValue(60.5)}});
    // Labour and materials are taxed apart: 100 + 21 = 121 and 20 + 4.2 = 24.2, which the header
    // holds as TOT_MOB_REP_EXT and TOT_MAT_REP_EXT. TOTAL is their sum, 145.2.
    Insertar("RepExternaEqui", {{"COD_AVERIA", engine::TValue(averia)}, {"COD_EQUIPO", engine::TValue(equipo)},
                                {"FECHA_INI", Dia(2025, 3, 3)}, {"HORAS_TALLER", engine::TValue(2.0)},
                                {"PRECIO_HORA", engine::TValue(50.0)}, {"IMPORTE_MOB", engine::TValue(100.0)},
                                {"BASE_IMPONIBLE_MOB", engine::TValue(100.0)}, {"IMPUESTOS_MOB", engine::TValue(21.0)},
                                {"TOTAL_MOB", engine::TValue(121.0)}, {"IMPORTE_MAT", engine::TValue(20.0)},
                                {"BASE_IMPONIBLE_MAT", engine::TValue(20.0)}, {"IMPUESTOS_MAT", engine::TValue(4.2)},
                                {"TOTAL_MAT", engine::TValue(24.2)}, {"TOTAL", engine::TValue(145.2)}});
  }
  void GrupoAveria(int averia, int equipo, int grupo, const std::string& s_grupo) {
    Insertar("GrupoAveriaRealizada", {{"COD_AVERIA", engine::TValue(averia)}, {"COD_EQUIPO", engine::TValue(equipo)},
                                      {"GRUPO_AVERIA", engine::TValue(grupo)},
                                      {"S_GRUPO_AVERIA", engine::TValue(s_grupo)}});
  }

  QString ini_;
  int empresa_ = 0, taller_ = 0, motor_ = 0, frenos_ = 0, e1_ = 0, b1_ = 0, b2_ = 0;
};

}  // namespace equipos::testing
