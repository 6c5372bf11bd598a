// Levels 99, 105 and 131: maintenance labour lines from the records'
// labour amounts with the rates of their codes, the records' totals from
// their lines, material, external work and breakdown line money, tasks
// done; a failure inside 131 and its rerun.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// Checks how maintenance labour lines are generated from the amounts on the records, and how the
// records then sum their lines. Levels 99 and 131 both make those lines, while 105 deals with
// material, external work, breakdown lines and tasks. LineaMob and TotalesMob print a line and its
// record in the same format, so one expected text can serve for both. The first test also breaks
// 131 halfway through the test hook and runs it again; the messages shown to the user gather in
// mostrados_, which has to be empty before the next Ejecutar.
TValue Ent099(std::int64_t n) { return TValue(n); }
TValue Real099(double x) { return TValue(x); }
TValue Txt099(const std::string& s) { return TValue(s); }

class NivelesManttoMobTest : public testing::MigracionTest {
 protected:
  // Besides the final level, a run must show no message, so a test that provokes an error has to
  // clear mostrados_ before calling this.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
    EXPECT_TRUE(mostrados_.empty());
  }
  // Null is given a text of its own here, so it cannot pass for an empty string.
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
  // The labour line of a record, as "hours x price = amount, discount,
  // base, tax, total".
  std::string LineaMob(int mantto) {
    const std::vector<std::string> codigos =
        Textos("HorasRepMantto", "CODIGO", "Where COD_MANTTO = " + std::to_string(mantto));
    // Anything but a single line is returned as a count, which makes a missing or doubled line
    // readable in the failure and lets a test expect "0 lines".
    if (codigos.size() != 1) return std::to_string(codigos.size()) + " lines";
    const int l = std::stoi(codigos[0]);
    std::string s;
    for (const char* campo : {"HORAS_TRABAJO", "PRECIO_HORA", "IMPORTE", "DESCUENTO", "BASE_IMPONIBLE", "IMPUESTOS", "TOTAL"})
      s += QString::number(Num("HorasRepMantto", l, campo), 'f', 2).toStdString() + " ";
    return s;
  }
  // The same seven figures in the same order, read from the record's own columns. Each is followed
  // by a space, so the expected texts end in one.
  std::string TotalesMob(int mantto) {
    std::string s;
    for (const char* campo : {"HORAS_TRABAJO", "PRECIO_MOB", "IMPORTE_MO", "DESCUENTO", "BASE_IMPO_MOB", "IMPUESTOS_MOB",
                              "TOTAL_MOB"})
      s += QString::number(Num("Mantenimiento", mantto, campo), 'f', 2).toStdString() + " ";
    return s;
  }
};

TEST_F(NivelesManttoMobTest, LabourLinesTakeTheRateOfTheirCodeAndTheRecordsSumTheirLines) {
  const int iva21 = Insertar("Impuestos", {{"IMPUESTOS", Real099(21)}});
  const int iva16 = Insertar("Impuestos", {{"IMPUESTOS", Real099(16)}});
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt099("1234-BCD")}});
  // TOTAL_MOB starts at 7, a figure no line gives, so a record that was not summed can be
  // recognised.
  const auto mantto = [&](double importe_mo, double precio_mob, int impuesto) {
    return Insertar("Mantenimiento", {{"MATRICULA", Ent099(v)}, {"FECHA", Dia(2024, 2, 2)},
                                      {"IMPORTE_MO", Real099(importe_mo)}, {"PRECIO_MOB", Real099(precio_mob)},
                                      {"TIPO_IMPUESTO", Ent099(impuesto)}, {"TOTAL_MOB", Real099(7)}});
  };
  // One hour at 80 with 21 % tax: 16.80 of tax and 96.80 in total.
  const int ochenta = mantto(80, 0, iva21);
  // The same with 16 %: 50 x 0.16 = 8, total 58. The two records show that each line takes the
  // rate of its own tax code.
  const int cincuenta = mantto(50, 0, iva16);
  // The hourly price comes before the amount: the line is 1 x 20, and the 99 is not used.
  const int veinte = mantto(99, 20, 0);
  // Neither amount nor price, so no line is made and the 7 in TOTAL_MOB stays. The line given to
  // it next is deleted by the level.
  const int sin_mob = mantto(0, 0, iva21);
  Insertar("HorasRepMantto", {{"COD_MANTTO", Ent099(sin_mob)}, {"IMPORTE", Real099(5)}});
  // 2 x 10 = 20 with 16 % tax gives 3.20; the second line adds 5 and has no tax code. The record's
  // material is then 25 + 3.2 = 28.2.
  Insertar("RepuMantto", {{"COD_MANTTO", Ent099(cincuenta)}, {"CANTIDAD", Real099(2)}, {"PRECIO", Real099(10)},
                          {"TIPO_IMPUESTO", Ent099(iva16)}});
  Insertar("RepuMantto", {{"COD_MANTTO", Ent099(cincuenta)}, {"CANTIDAD", Real099(1)}, {"PRECIO", Real099(5)}});

  // A failure inside the level leaves the users' lines and no new one.
  Nivel(130);
  TEscaleraDatos cortada(ctx());
  // The hook is called with the level number and throws only at 131, which cuts the run inside
  // that level.
  cortada.PuntoPrueba([](int nivel) {
    if (nivel == 131) throw std::runtime_error("corte");
  });
  // The runtime_error does not come out as it was thrown: the ladder shows its own message and
  // raises EYaMostrado instead.
  EXPECT_THROW(cortada.Ejecutar(131), common::EYaMostrado);
  EXPECT_EQ(mostrados_, std::vector<std::string>{"Error al actualizar los datos (nivel 131)"});
  mostrados_.clear();
  // What 131 had done up to the cut must be undone: the seeded line is back or still there, and
  // none of the generated ones remain.
  EXPECT_EQ(Textos("HorasRepMantto", "COD_MANTTO"), std::vector<std::string>{std::to_string(sin_mob)});

  Ejecutar(131);
  EXPECT_EQ(LineaMob(ochenta), "1.00 80.00 80.00 0.00 80.00 16.80 96.80 ");
  EXPECT_EQ(TotalesMob(ochenta), "1.00 80.00 80.00 0.00 80.00 16.80 96.80 ");
  EXPECT_EQ(LineaMob(cincuenta), "1.00 50.00 50.00 0.00 50.00 8.00 58.00 ");
  EXPECT_EQ(LineaMob(veinte), "1.00 20.00 20.00 0.00 20.00 0.00 20.00 ") << "its hourly price, no tax code";
  EXPECT_EQ(LineaMob(sin_mob), "0 lines") << "the users' line is gone, none made";
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", sin_mob, "TOTAL_MOB"), 7);
  // Three of the four records get a line, and each carries the vehicle's plate.
  EXPECT_EQ(Contar("HorasRepMantto", "Where S_MATRICULA = '1234-BCD'"), 3);
  // Both parts lines count in the record's material.
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", cincuenta, "IMPORTE_MAT"), 25);
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", cincuenta, "IMPUESTOS_MAT"), 3.2);
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", cincuenta, "TOTAL_MAT"), 28.2);

  // 99 rebuilds the same lines; a second run doubles nothing.
  Ejecutar(99);
  Ejecutar(99);
  EXPECT_EQ(Contar("HorasRepMantto"), 3);
  EXPECT_EQ(TotalesMob(cincuenta), "1.00 50.00 50.00 0.00 50.00 8.00 58.00 ");
}

TEST_F(NivelesManttoMobTest, MaterialExternalWorkBreakdownLinesAndTasksDone) {
  const int iva21 = Insertar("Impuestos", {{"IMPUESTOS", Real099(21)}});
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt099("1234-BCD")}});
  // TAREA holds two tasks on separate lines. ACEITE exists in TareasMantto and lavado does not, so
  // one task done is expected. The material total comes from 20 + 4 = 24.
  const int mantto = Insertar("Mantenimiento", {{"MATRICULA", Ent099(v)}, {"FECHA", Dia(2024, 2, 2)},
                                                {"TAREA", Txt099("ACEITE\r\nlavado")}, {"BASEIMPO_MAT", Real099(20)},
                                                {"IMPUESTOS_MAT", Real099(4)}, {"IMPORTE_MAT", Real099(20)}});
  // There is no vehicle with this code, so the old plate text must stay.
  const int huerfano = Insertar("Mantenimiento", {{"MATRICULA", Ent099(v + 9)}, {"S_MATRICULA", Txt099("VIEJA")}});
  const int aceite = Insertar("TareasMantto", {{"TAREA", Txt099("ACEITE")}});
  const int externa = Insertar("RepExterna", {{"IMPORTE_MOB", Real099(30)}});
  // Levels 105 and 131 differ on this row: with an amount of 0, 105 keeps the base of 5, while 131
  // copies the amount regardless and leaves 0.
  const int sin_importe = Insertar("RepExterna", {{"IMPORTE_MOB", Real099(0)}, {"BASE_IMPONIBLE_MOB", Real099(5)}});
  // The stored amount of 18 deliberately disagrees with 2 x 10 = 20. Level 105 works from quantity
  // and price: base 20, tax 4.2, total 24.2.
  const int linea = Insertar("RepuAverias", {{"CANTIDAD", Real099(2)}, {"PRECIO", Real099(10)},
                                             {"TIPO_IMPUESTO", Ent099(iva21)}, {"IMPORTE", Real099(18)}});
  const int sin_precio = Insertar("RepuAverias", {{"IMPORTE", Real099(12)}, {"BASE_IMPONIBLE", Real099(12)},
                                                  {"TOTAL", Real099(12)}});
  // The record has a material amount but no parts lines; 105 must not invent any, so this count
  // has to stay the same.
  const int lineas_mantto = Contar("RepuMantto");
  Ejecutar(105);
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", mantto, "TOTAL_MAT"), 24);
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", mantto, "IMPORTE_MAT"), 20) << "no material amount to take: kept";
  EXPECT_EQ(Txt("Mantenimiento", mantto, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Txt("Mantenimiento", huerfano, "S_MATRICULA"), "VIEJA");
  EXPECT_EQ(Contar("RepuMantto"), lineas_mantto);
  EXPECT_DOUBLE_EQ(Num("RepExterna", externa, "BASE_IMPONIBLE_MOB"), 30);
  EXPECT_DOUBLE_EQ(Num("RepExterna", sin_importe, "BASE_IMPONIBLE_MOB"), 5);
  EXPECT_DOUBLE_EQ(Num("RepuAverias", linea, "BASE_IMPONIBLE"), 20);
  EXPECT_DOUBLE_EQ(Num("RepuAverias", linea, "IMPUESTOS"), 4.2);
  EXPECT_DOUBLE_EQ(Num("RepuAverias", linea, "TOTAL"), 24.2);
  EXPECT_DOUBLE_EQ(Num("RepuAverias", sin_precio, "TOTAL"), 12) << "no quantity or price: its money kept";
  EXPECT_DOUBLE_EQ(Num("RepuAverias", sin_precio, "BASE_IMPONIBLE"), 12);
  EXPECT_EQ(Contar("TareasManttoRealizadas", "Where COD_MANTTO = " + std::to_string(mantto) +
                                                 " and TAREA = " + std::to_string(aceite)),
            1);
  // The total over the table shows that the unknown task lavado left no row.
  EXPECT_EQ(Contar("TareasManttoRealizadas"), 1);

  // 131's later steps: every external work base, breakdown lines' base
  // from their stored amount.
  Ejecutar(131);
  EXPECT_DOUBLE_EQ(Num("RepExterna", sin_importe, "BASE_IMPONIBLE_MOB"), 0);
  EXPECT_DOUBLE_EQ(Num("RepuAverias", linea, "BASE_IMPONIBLE"), 18);
  // The base is now the stored 18, but the tax is still the 4.2 that 105 worked out, so the total
  // is 22.2; 21 % of 18 would have given 21.78.
  EXPECT_DOUBLE_EQ(Num("RepuAverias", linea, "TOTAL"), 22.2);
  // 131 handles the tasks again and must not add ACEITE a second time.
  EXPECT_EQ(Contar("TareasManttoRealizadas"), 1);
}

}  // namespace
}  // namespace migracion
