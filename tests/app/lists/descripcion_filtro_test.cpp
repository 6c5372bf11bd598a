// Filter descriptions and the status texts of list grids.
#include <gtest/gtest.h>

#include "app/lists/descripcion_filtro.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::lists {
namespace {

// Checks the texts that tell the user which filter a list has. The criteria become a description,
// whose lines are written out with a lookup that turns keys into catalogue names, and the status
// functions add the editing hint and the filter header around them. Most tests use a small lookup
// in memory, while the last reads the names from a real table. CR is the line break the expected
// texts are joined with.
const QString CR(kSaltoLinea);

// Catalogue names by (table, key); a key not listed has no record.
TBuscarNombre Catalogo() {
  // Ignores the name of the key field and answers for two keys only. No value means that the
  // record does not exist.
  return [](const QString& tabla, const QString&, int clave) -> std::optional<QString> {
    if (tabla == "Talleres" && clave == 3) return QString("Talleres Norte");
    if (tabla == "Empresas" && clave == 2) return QString("Transportes Sur");
    return std::nullopt;
  };
}

TEST(TextoEstado, EditableAndHistoryListsTableOfCases) {
  TCriteriosDescripcion ninguno;
  TCriteriosDescripcion tallerYFecha;
  tallerYFecha.Taller = 3;
  tallerYFecha.Desde = QDate(2023, 5, 31);
  TCriteriosDescripcion tallerBorrado;
  // Key 8 is not in Catalogo, so the workshop's line stays but comes out empty.
  tallerBorrado.Taller = 8;
  tallerBorrado.Hasta = QDate(2024, 1, 2);
  struct Caso {
    const char* nombre;
    TCriteriosDescripcion criterios;
    bool historia, activo;
    QString esperado;
  };
  // An editable list shows its filter with the flag off, while a history shows it only with the
  // flag on and never has the editing hint.
  const Caso casos[] = {
      {"editable, nothing set", ninguno, false, false, "DOBLE CLICK para Editar Registro"},
      {"editable, workshop and start date", tallerYFecha, false, false,
       "DOBLE CLICK para Editar Registro" + CR + "Filtro aplicado:" + CR + "Taller: Talleres Norte" + CR +
           "Del: 31/05/2023"},
      {"history, flag off", tallerYFecha, true, false, ""},
      {"history, flag on", tallerYFecha, true, true,
       "Filtro aplicado:" + CR + "Taller: Talleres Norte" + CR + "Del: 31/05/2023"},
      {"a key no longer in its catalogue: an empty line", tallerBorrado, true, true,
       "Filtro aplicado:" + CR + CR + "Al:   02/01/2024"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TextoEstadoFiltro(DescripcionFiltro(c.criterios), Catalogo(), c.historia, c.activo), c.esperado)
        << c.nombre;
}

TEST(TextoEstado, PersonnelEquipmentHistoryAndAppliedFilter) {
  EXPECT_EQ(DescripcionFiltroPersonal(2, -1, {}).Texto(Catalogo()), "Empresa: Transportes Sur")
      << "state -1 adds no situation line";
  // Company 0 adds no line. State 1 has a fixed text and the post comes as text, so neither needs
  // the catalogue.
  EXPECT_EQ(DescripcionFiltroPersonal(0, 1, "Chofer").Texto(Catalogo()),
            QString::fromUtf8("Situación: Baja Médica") + CR + "Cargo: Chofer");
  TCriteriosDescripcionHistoEqui ninguno;
  // The last two arguments are history and flag: outside a history the flag alone shows nothing.
  EXPECT_EQ(TextoEstadoFiltroHistoEqui(DescripcionFiltroHistoEqui(ninguno), Catalogo(), false, true), "");
  EXPECT_EQ(TextoEstadoFiltroHistoEqui(DescripcionFiltroHistoEqui(ninguno), Catalogo(), true, true),
            "Filtro aplicado:")
      << "the history's flag shows the header even with no item";
  TCriteriosDescripcionEqui equipos;
  equipos.Estado = "Activo";
  EXPECT_EQ(TextoFiltroAplicadoEqui(DescripcionFiltroEquipos(equipos), Catalogo()),
            "Filtro aplicado:" + CR + "Estado: Activo");
  TCriteriosDescripcionVehi vehiculos;
  vehiculos.FechaAlta = QDate(2020, 2, 1);
  EXPECT_EQ(DescripcionFiltroVehi(vehiculos).Texto(Catalogo()), "Fecha Alta:   01/02/2020");
}

TEST(TextoEstado, NamesAreLookedUpInTheCatalogueTables) {
  testing::TBasesDePrueba& db = testing::TBasesDePrueba::Compartidas();
  db.VaciarPrincipal({"Talleres"});
  // The doubled quote is SQL's way to write one, so the stored name is Taller O'Brien.
  db.Principal("Insert Into Talleres (Taller) Values ('Taller O''Brien')");
  const QStringList codigos = testing::TBasesDePrueba::Columna(db.Principal(), "Select Codigo From Talleres");
  // Stops the test here if the insert failed, as codigos[0] is read next.
  ASSERT_EQ(codigos.size(), 1);
  TCriteriosDescripcion c;
  c.Taller = codigos[0].toInt();
  EXPECT_EQ(DescripcionFiltro(c).Texto(NombresEnBase(db.Principal())), "Taller: Taller O'Brien");
  // The table has one row, so this key has no record. The result is one empty line, not an empty
  // list.
  c.Taller += 100;
  EXPECT_EQ(DescripcionFiltro(c).Lineas(NombresEnBase(db.Principal())), QStringList{""});
}

}  // namespace
}  // namespace app::lists
