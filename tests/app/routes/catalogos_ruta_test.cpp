// The route catalogues through the catalogue list and editor: captions and
// empty-table messages, a rename carried into the route lines (not into
// history), and an expense type deleted through its editor with the
// sheets' totals recomputed in the same transaction.
#include <gtest/gtest.h>

#include "app/catalogues/lista_catalogo.h"
#include "app/routes/catalogos_ruta.h"
#include "common/mensajes.h"
#include "tests/app/routes/rutas_fixture.h"

namespace routes::testing {
namespace {

using catalogos::TCatalogo;
using catalogos::TEditorCatalogo;
using catalogos::TListaCatalogo;

// Opens catalogue tables for the tests and keeps them alive for as long as lists and editors refer
// to them. The three rights are switched on so that permissions do not get in the way of adding,
// editing or deleting.
class CatalogosRutaTest : public RutasTest {
 protected:
  void SetUp() override {
    RutasTest::SetUp();
    estado().Derechos = {true, true, true};
  }
  void TearDown() override {
    // The tables were opened on the context of the base fixture, so they are closed before the
    // base tears it down.
    tablas_cat_.clear();
    RutasTest::TearDown();
  }
  // Returns a reference to a table owned by the fixture; it stays valid until TearDown. Each call
  // opens another one, even for a name used before.
  engine::TEngineTable& TablaCatRuta(const std::string& nombre) {
    tablas_cat_.push_back(std::make_unique<calc::TTabla>(ctx(), calc::TBase::Principal, nombre));
    return tablas_cat_.back()->t();
  }
  // Holds pointers rather than tables, so the references already handed out survive when the
  // vector grows.
  std::vector<std::unique_ptr<calc::TTabla>> tablas_cat_;
};

TEST_F(CatalogosRutaTest, TitulosYTablaVacia) {
  // The texts expected for one catalogue: three editor titles, then the title and body of the
  // message shown when editing with no rows.
  struct Caso {
    TCatalogo catalogo;
    const char* anadir;
    const char* editar;
    const char* eliminar;
    const char* error_editar;
    const char* vacia;
  };
  const Caso casos[] = {
      {TCatalogo::ClientesRuta, "Añadir Datos de Clientes", "Editar Datos de Clientes", "Eliminar Datos de Clientes",
       "Error al editar datos de Clientes.", "La base de datos de Clientes está vacía."},
      {TCatalogo::ItinerariosRuta, "Añadir Itinerarios", "Editar Itinerarios", "Eliminar Itinerarios",
       "Error al editar Itinerarios.", "La base de datos de Itinerarios está vacía."},
      {TCatalogo::ServicioRuta, "Añadir Servicio", "Editar Servicio", "Eliminar Servicio",
       "Error al editar Servicio.", "La base de datos de Servicios está vacía."},
      {TCatalogo::TipoGastoRuta, "Añadir Tipo de Gasto Ruta", "Editar Tipo de Gasto Ruta",
       "Eliminar Tipo de Gasto Ruta", "Error al editar Tipos de Gastos Ruta.",
       "La base de datos de Tipos de Gastos Ruta está vacía."},
  };
  for (const Caso& k : casos) {
    const catalogos::TDefinicionCatalogo& d = catalogos::Catalogo(k.catalogo);
    SCOPED_TRACE(d.tabla);
    engine::TEngineTable& t = TablaCatRuta(d.tabla);
    // The empty-table message can be tested only before the first row exists, so this fails early
    // if the fixture ever fills one of these catalogues.
    ASSERT_TRUE(t.IsEmpty());
    TListaCatalogo lista(ctx(), d, t);
    {
      common::TRespuestasSimuladas respuestas;
      int abiertos = 0;
      // The callback stands in for showing the editor, and counting its calls proves that the
      // message replaces the editor instead of preceding it.
      lista.Editar([&](TEditorCatalogo&) { ++abiertos; });
      EXPECT_EQ(abiertos, 0);
      ASSERT_EQ(respuestas.Mostrados().size(), 1u);
      EXPECT_EQ(respuestas.Mostrados()[0].titulo, QString::fromUtf8(k.error_editar));
      EXPECT_EQ(respuestas.Mostrados()[0].texto, QString::fromUtf8(k.vacia));
    }
    lista.Anadir([&](TEditorCatalogo& e) {
      EXPECT_EQ(e.Titulo(), QString::fromUtf8(k.anadir));
      EXPECT_FALSE(e.AceptarHabilitado());
      // A failing ASSERT leaves just the lambda, not the test; the record count checked afterwards
      // is what stops the test if nothing was added.
      ASSERT_TRUE(e.FijarTexto(d.campo_nombre, "uno"));
      EXPECT_TRUE(e.Aceptar());
    });
    ASSERT_EQ(t.RecordCount(), 1);
    lista.Editar([&](TEditorCatalogo& e) {
      EXPECT_EQ(e.Titulo(), QString::fromUtf8(k.editar));
      EXPECT_TRUE(e.Cancelar());
    });
    lista.Eliminar([&](TEditorCatalogo& e) {
      EXPECT_EQ(e.Titulo(), QString::fromUtf8(k.eliminar));
      // The delete editor shows the row with its fields locked. Cancelling it here must leave the
      // row just added.
      EXPECT_FALSE(e.DatosHabilitados());
      e.Cancelar();
    });
    EXPECT_EQ(t.RecordCount(), 1);
  }
}

TEST_F(CatalogosRutaTest, RenombrarLlegaALasLineasVivas) {
  const int v = Vehiculo("1234-BCD", 245000, {});
  const int cliente = Insertar("Clientes", {{"CLIENTE", "ACME"}});
  const int servicio = Insertar("ServicioRuta", {{"SERVICIO", "MUDANZA"}});
  // One saved sheet supplies a live copy of both names: the service on the sheet itself and the
  // client on its itinerary line.
  auto hoja = NuevaHoja(v, 245000, 245100);
  hoja->Datos().servicio = servicio;
  hoja->Datos().s_servicio = QStringLiteral("MUDANZA");
  TLineaItinerario iti = Itinerario(100, cliente);
  iti.s_cliente = QStringLiteral("ACME");
  hoja->AnadirItinerario(iti);
  ASSERT_TRUE(hoja->Aceptar().hecho);
  // Written directly with the same client code, so a rename that reached history by code would be
  // caught. The 999 matches no sheet made here.
  Insertar("HistoItinerariosRuta", {{"COD_RUTA", 999}, {"CLIENTE", cliente}, {"S_CLIENTE", "ACME"}});

  struct Caso {
    TCatalogo catalogo;
    int codigo;
    const char* nuevo;
    const char* tabla;
    const char* campo;
  };
  for (const Caso& k : {Caso{TCatalogo::ClientesRuta, cliente, "ACME SA", "ItinerariosRuta", "S_CLIENTE"},
                        Caso{TCatalogo::ServicioRuta, servicio, "TRASLADO", "HojasRuta", "S_SERVICIO"}}) {
    const catalogos::TDefinicionCatalogo& d = catalogos::Catalogo(k.catalogo);
    SCOPED_TRACE(d.tabla);
    engine::TEngineTable& t = TablaCatRuta(d.tabla);
    // Editar works on the row where the table's cursor stands, so the table has to be placed on
    // the right record first.
    ASSERT_TRUE(t.Locate("CODIGO", k.codigo));
    TListaCatalogo lista(ctx(), d, t);
    lista.Editar([&](TEditorCatalogo& e) {
      ASSERT_TRUE(e.FijarTexto(d.campo_nombre, k.nuevo));
      EXPECT_TRUE(e.Aceptar());
    });
    // Textos returns the column for the whole table, so this also shows that no other row with the
    // old name remains.
    EXPECT_EQ(Textos(k.tabla, k.campo), std::vector<std::string>{k.nuevo});
  }
  // History keeps the text it was archived with.
  EXPECT_EQ(Textos("HistoItinerariosRuta", "S_CLIENTE"), std::vector<std::string>{"ACME"});
}

// Builds two sheets with the same two expenses, answers No and then Yes to deleting one type, and
// checks that the sheets lose exactly that expense from their totals.
TEST_F(CatalogosRutaTest, EliminarTipoDeGastoRecalculaLasHojas) {
  const int v = Vehiculo("1234-BCD", 245000, {});
  const int peaje = TipoGasto("PEAJE");
  const int dieta = TipoGasto("DIETA");
  std::vector<int> hojas;
  for (int i = 0; i < 2; ++i) {
    // The second sheet starts at the kilometres and on the day after the first, so the two follow
    // on without overlapping.
    auto hoja = NuevaHoja(v, 245000 + i * 100, 245100 + i * 100, QDate(2026, 3, 10 + i));
    hoja->AnadirItinerario(Itinerario(100));
    hoja->AnadirGasto(Gasto(peaje, 1, 20));
    hoja->AnadirGasto(Gasto(dieta, 1, 5));
    ASSERT_TRUE(hoja->Aceptar().hecho);
    hojas.push_back(hoja->Codigo());
  }
  engine::TEngineTable& t = TablaCatRuta("TipoGastoRuta");
  TListaCatalogo lista(ctx(), catalogos::Catalogo(TCatalogo::TipoGastoRuta), t);
  // Replaces the list's editor with the one that also removes the type's expenses and recomputes
  // the sheets. It must be set before Eliminar is called.
  lista.CrearEditor = [this, &t] { return std::make_unique<TEditorTipoGastoRuta>(ctx(), t); };
  // Runs the whole deletion with the given answer: 0 confirms and 1 declines. It locates the row
  // on each call, and leaves the effects to be checked by the caller, as they differ with the
  // answer.
  const auto eliminar = [&](int respuesta) {
    ASSERT_TRUE(t.Locate("CODIGO", peaje));
    common::TRespuestasSimuladas respuestas([respuesta](const common::TDialogoMostrado&) { return respuesta; });
    lista.Eliminar([&](TEditorCatalogo& e) { e.Aceptar(); });
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, catalogos::kPreguntaEliminar);
  };
  eliminar(1);  // No: nothing deleted
  EXPECT_EQ(Contar("GastosRuta"), 4);
  // 100 from the itinerary less 20 and 5 of expenses gives 75.
  EXPECT_DOUBLE_EQ(Num("HojasRuta", hojas[0], "TOTAL"), 75);

  eliminar(0);  // Sí
  EXPECT_EQ(Contar("GastosRuta", " Where Gasto = " + std::to_string(peaje)), 0);
  EXPECT_EQ(Contar("GastosRuta"), 2);
  EXPECT_EQ(Textos("TipoGastoRuta", "GASTO"), std::vector<std::string>{"DIETA"});
  // The table opened before the deletion must see it too, not just a fresh query.
  EXPECT_EQ(t.RecordCount(), 1);
  for (int hoja : hojas) {
    // With the 20 gone, each sheet keeps 5 of expenses, and its total rises from 75 to 95.
    EXPECT_DOUBLE_EQ(Num("HojasRuta", hoja, "GASTOS"), 5);
    EXPECT_DOUBLE_EQ(Num("HojasRuta", hoja, "TOTAL"), 95);
  }
}

}  // namespace
}  // namespace routes::testing
