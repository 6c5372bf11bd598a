// The maintenance averages: records counted once in their first on-time
// category, the share over every record in range, the plate list narrowed
// by the vehicle filter while the count is not.
#include <gtest/gtest.h>

#include "app/maintenance/promedios_mantto.h"
#include "tests/app/maintenance/informes/informes_fixture.h"
#include "tests/app/maintenance/progreso_grabado.h"

namespace mantto::testing {
namespace {

class PromediosTest : public InformesTest {
 protected:
  // A PromedioMantto row of a record's task.
  void Promedio(int registro, bool km, bool fecha, bool horas) {
    Insertar("PromedioMantto", {{"COD_MANTTO", registro}, {"COD_TAREA", 1}, {"KILOMETROS_OK", km},
                                {"FECHA_OK", fecha}, {"HORAS_OK", horas}});
  }
};

TEST_F(PromediosTest, TenRecordsThreeOnTimeByKmOneByDate) {
  const int a = VehiculoDe("1111-AAA", "NORTE");
  const int b = VehiculoDe("2222-BBB", "SUR");
  std::vector<int> r;
  for (int i = 0; i < 10; ++i) r.push_back(Mantto(i < 6 ? a : b, QDate(2025, 1, 1 + i), 1000 * i));
  Promedio(r[0], true, false, false);
  Promedio(r[1], true, true, false);  // on time by both: counts under kilometres only
  Promedio(r[2], false, false, false);
  Promedio(r[2], true, false, false);  // any task row on time sets the flag
  Promedio(r[3], false, true, false);
  Promedio(r[4], false, false, false);
  // r[5] .. r[9]: no rows, in the total only.
  Mantto(a, QDate(2024, 12, 31), 50);  // out of range

  TPromedioMantto d(ctx());
  d.Mostrar();
  EXPECT_EQ(d.Etiquetas().Total, "");
  d.CambiarDesde("01/01/2025");
  d.CambiarHasta("31/01/2025");
  d.Calcular();
  const TPromedioMantto::TEtiquetas& e = d.Etiquetas();
  EXPECT_EQ(e.Total, "10,00");
  EXPECT_EQ(e.PorKm, "3,00");
  EXPECT_EQ(e.PorFecha, "1,00");
  EXPECT_EQ(e.PorHoras, "0,00");
  EXPECT_EQ(e.Promedio, "40,00");

  // One plate: its six records, four of them on time.
  d.ElegirMatricula("1111-AAA");
  EXPECT_EQ(d.Vehiculo(), a);
  EXPECT_TRUE(d.QuitarMatriculaHabilitado());
  d.Calcular();
  EXPECT_EQ(d.Etiquetas().Total, "6,00");
  EXPECT_EQ(d.Etiquetas().Promedio, "66,67");
  d.QuitarMatricula();
  EXPECT_EQ(d.Vehiculo(), 0);

  // Nothing in the range: every label 0.
  d.CambiarDesde("01/01/2030");
  d.Calcular();
  for (const QString& l : {e.Total, e.PorKm, e.PorFecha, e.PorHoras, e.Promedio}) EXPECT_EQ(l, "0,00");
  // An incomplete date is no date: the whole history counts again.
  d.CambiarDesde("01/01/____");
  d.QuitarHasta();
  d.Calcular();
  EXPECT_EQ(d.Etiquetas().Total, "11,00");
}

// Counting shows the progress window (no report caption), one step per
// record in range, and closes it.
TEST_F(PromediosTest, CountingShowsOneProgressStepPerRecord) {
  const int a = VehiculoDe("1111-AAA", "NORTE");
  for (int i = 0; i < 4; ++i) Mantto(a, QDate(2025, 1, 1 + i), 1000 * i);
  TPromedioMantto d(ctx());
  d.Mostrar();
  TProgresoGrabado progreso;
  d.Progreso = &progreso;
  d.Calcular();
  EXPECT_EQ(progreso.Pasos(), (std::vector<std::string>{"abrir Actualizando", "pasos 4", "cerrar"}));
  EXPECT_EQ(d.Etiquetas().Total, "4,00");
}

TEST_F(PromediosTest, TheVehicleFilterNarrowsThePlatesNotTheCount) {
  const int a = VehiculoDe("3333-CCC", "NORTE", 1);
  const int b = VehiculoDe("1111-AAA", "NORTE", 1);
  const int c = VehiculoDe("2222-BBB", "SUR", 2);
  Promedio(Mantto(a, QDate(2025, 1, 1), 10), false, false, true);
  Mantto(b, QDate(2025, 1, 2), 10);
  Mantto(c, QDate(2025, 1, 3), 10);
  estado().FiltroVehiculos.Empresa = 1;
  TPromedioMantto d(ctx());
  d.Mostrar();
  EXPECT_EQ(d.Matriculas(), (QStringList{"1111-AAA", "3333-CCC"}));
  d.ElegirMatricula("");
  EXPECT_EQ(d.Vehiculo(), 0);
  d.Calcular();
  EXPECT_EQ(d.Etiquetas().Total, "3,00");
  EXPECT_EQ(d.Etiquetas().PorHoras, "1,00");
  EXPECT_EQ(d.Etiquetas().Promedio, "33,33");
}

}  // namespace
}  // namespace mantto::testing
