// The catalogue lists and editors, driven without windows: the Accept
// rule, rights, the auxiliary mode, the delete question, the rename after
// an edit, unique family names, the supplier's discount and the fuel-type
// deletion.
#include <gtest/gtest.h>

#include <tuple>

#include "app/catalogues/editor_catalogo.h"
#include "app/catalogues/tipo_combustible.h"
#include "tests/app/catalogues/catalogos_fixture.h"

namespace catalogos::testing {
namespace {

using common::TRespuestasSimuladas;

// The simulated dialogs answer with a number: 0 confirms a deletion and 1 declines it.
constexpr int kSi = 0;
constexpr int kNo = 1;

// A typed name for a catalogue: a rate for the rate catalogues.
QString Nombre(const TDefinicionCatalogo& d, const char* texto) { return d.tasa ? QString("5") : QString(texto); }

// Fila lets the loops over all catalogues prepare a row without knowing which fields each table
// has.
class CatalogosTest : public CatalogoTest {
 protected:
  // A row in the catalogue, the table standing on it.
  void Fila(engine::TEngineTable& t, const TDefinicionCatalogo& d) {
    // Posting leaves the table on the new row, and the edit and delete that follow act on the
    // current row.
    t.Append();
    // The name field of a rate catalogue holds a number, so it gets 10 instead of a text.
    if (d.tasa) {
      t.FieldByName(d.campo_nombre).SetAsFloat(10);
    } else {
      t.FieldByName(d.campo_nombre).SetAsString("PRIMERO");
    }
    t.Post();
  }
};

// Runs the same steps on each catalogue: add a row through the editor, then open that row for
// editing and cancel.
TEST_F(CatalogosTest, AcceptNeedsANameToAddAndARealChangeToEdit) {
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return kSi; });
  for (TCatalogo c : Catalogos()) {
    const TDefinicionCatalogo& d = Catalogo(c);
    SCOPED_TRACE(d.tabla);
    engine::TEngineTable& t = Tabla(d.tabla);
    TListaCatalogo lista(ctx(), d, t);
    // The count is taken first so that the check also holds for a table that already has rows.
    const auto filas = t.RecordCount();
    int abiertos = 0;
    lista.Anadir([&](TEditorCatalogo& e) {
      // Counting the openings shows that the expectations inside the callbacks really ran.
      ++abiertos;
      EXPECT_EQ(e.Titulo(), "Añadir " + d.objeto);
      EXPECT_FALSE(e.AceptarHabilitado());
      ASSERT_TRUE(e.FijarTexto(d.campo_nombre, Nombre(d, "a")));
      EXPECT_TRUE(e.AceptarHabilitado());
      // Emptying the name takes Accept away again, so it follows the present content and not the
      // mere fact that something was typed.
      ASSERT_TRUE(e.FijarTexto(d.campo_nombre, ""));
      EXPECT_FALSE(e.AceptarHabilitado());
      ASSERT_TRUE(e.FijarTexto(d.campo_nombre, Nombre(d, "a")));
      EXPECT_TRUE(e.Aceptar());
    });
    EXPECT_EQ(abiertos, 1);
    EXPECT_EQ(t.RecordCount(), filas + 1);
    if (!d.tasa) {
      EXPECT_EQ(calc::Texto(t.FieldByName(d.campo_nombre)), "A");  // typed in capitals
    }

    // The table still stands on the row just added, whose name is now "A", or 5 in a rate
    // catalogue.
    lista.Editar([&](TEditorCatalogo& e) {
      ++abiertos;
      EXPECT_EQ(e.Titulo(), "Editar " + d.objeto);
      EXPECT_FALSE(e.AceptarHabilitado());
      ASSERT_TRUE(e.FijarTexto(d.campo_nombre, d.tasa ? "7,5" : "B"));
      EXPECT_TRUE(e.AceptarHabilitado());
      // Typing the stored value back disables Accept: \"A\" to \"B\" enables it and \"B\" to \"A\"
      // disables it, because the comparison is with the row and not with the last key typed.
      ASSERT_TRUE(e.FijarTexto(d.campo_nombre, Nombre(d, "A")));
      EXPECT_FALSE(e.AceptarHabilitado());
      EXPECT_TRUE(e.Cancelar());
    });
    EXPECT_EQ(abiertos, 2);
    // Cancelling must take the table out of edit.
    EXPECT_EQ(t.State(), engine::TDataSetState::dsBrowse);
  }
}

// For each catalogue the first half removes all rights and the second gives them back and switches
// on the auxiliary mode.
TEST_F(CatalogosTest, RightsMatrixAndAuxiliaryMode) {
  for (TCatalogo c : Catalogos()) {
    const TDefinicionCatalogo& d = Catalogo(c);
    SCOPED_TRACE(d.tabla);
    engine::TEngineTable& t = Tabla(d.tabla);
    Fila(t, d);
    TListaCatalogo lista(ctx(), d, t);
    int abiertos = 0;
    // The editor is cancelled at once, so the row made by Fila survives for the next action and
    // only the openings are counted.
    auto abrir = [&](TEditorCatalogo& e) {
      ++abiertos;
      e.Cancelar();
    };

    // Without any right: only the job positions open their editor.
    estado().Derechos = {false, false, false};
    {
      TRespuestasSimuladas respuestas;
      lista.Anadir(abrir);
      lista.Editar(abrir);
      lista.Eliminar(abrir);
      // Job positions do not look at the rights: all three editors open and no message appears.
      // The other catalogues refuse three times and open nothing.
      if (c == TCatalogo::Cargos) {
        EXPECT_EQ(abiertos, 3);
        EXPECT_TRUE(respuestas.Mostrados().empty());
      } else {
        EXPECT_EQ(abiertos, 0);
        ASSERT_EQ(respuestas.Mostrados().size(), 3u);
        for (const auto& m : respuestas.Mostrados()) {
          EXPECT_EQ(m.titulo, "Atención");
          EXPECT_EQ(m.texto, common::MensajeSinDerechos("ADMIN"));
        }
      }
    }
    // The rights return before the auxiliary mode is tested, otherwise a refusal for lack of
    // rights would hide the effect of the mode.
    estado().Derechos = {true, true, true};

    // Opened as an auxiliary table: adding works, editing does nothing where
    // the catalogue honours the mode.
    abiertos = 0;
    estado().ModoTablaAuxiliar = true;
    const TAccionesLista a = lista.Acciones();
    // The two rate catalogues ignore the auxiliary mode, so they keep editing and deleting.
    const bool honra = c != TCatalogo::Descuentos && c != TCatalogo::Impuestos;
    EXPECT_EQ(a.editar, !honra);
    EXPECT_EQ(a.eliminar, !honra);
    // Suppliers and companies are the two lists that lose printing in this mode.
    const bool sin_imprimir = c == TCatalogo::Proveedores || c == TCatalogo::Empresas;
    EXPECT_EQ(a.imprimir, !sin_imprimir);
    EXPECT_TRUE(a.anadir);
    lista.Editar(abrir);
    // The counter runs on through both calls: a list that honours the mode goes 0 then 1, a rate
    // list 1 then 2.
    EXPECT_EQ(abiertos, honra ? 0 : 1);
    lista.Anadir(abrir);
    EXPECT_EQ(abiertos, honra ? 1 : 2);
    // The flag lives in the shared state, so leaving it set would carry the auxiliary mode into
    // the next catalogue's rights checks.
    estado().ModoTablaAuxiliar = false;
  }
}

// Answering No keeps the row everywhere it is asked; what differs is whether the editor then
// closes.
TEST_F(CatalogosTest, NoToTheDeleteQuestionKeepsTheEditorOpenExceptForRates) {
  for (TCatalogo c : Catalogos()) {
    const TDefinicionCatalogo& d = Catalogo(c);
    SCOPED_TRACE(d.tabla);
    engine::TEngineTable& t = Tabla(d.tabla);
    Fila(t, d);
    const auto filas = t.RecordCount();
    TListaCatalogo lista(ctx(), d, t);
    TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return kNo; });
    bool cerrado = false;
    lista.Eliminar([&](TEditorCatalogo& e) {
      EXPECT_EQ(e.Titulo(), "Eliminar " + d.objeto);
      // A delete editor shows its data read-only, yet Accept is available from the start, with no
      // change needed.
      EXPECT_FALSE(e.DatosHabilitados());
      EXPECT_TRUE(e.AceptarHabilitado());
      cerrado = e.Aceptar();
    });
    // Accept has already deleted the row for part families, so the steps that answer a question do
    // not apply to them.
    if (c == TCatalogo::GruposRepu) {
      // Part families delete without a question.
      EXPECT_TRUE(cerrado);
      EXPECT_TRUE(respuestas.Mostrados().empty());
      EXPECT_EQ(t.RecordCount(), filas - 1);
      continue;
    }
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].titulo, kTituloEliminar);
    // After No, Accept returns true for a rate catalogue, which closes the editor, and false for
    // the rest, which stay open.
    EXPECT_EQ(cerrado, d.tasa);
    EXPECT_EQ(t.RecordCount(), filas);

    // Yes deletes.
    TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return kSi; });
    lista.Eliminar([&](TEditorCatalogo& e) { EXPECT_TRUE(e.Aceptar()); });
    EXPECT_EQ(t.RecordCount(), filas - 1);
  }
}

// Both actions must stop with a message before an editor opens, since there is no current row to
// work on.
TEST_F(CatalogosTest, EmptyTableMessagesOnEditAndDelete) {
  const TDefinicionCatalogo& d = Catalogo(TCatalogo::Talleres);
  engine::TEngineTable& t = Tabla(d.tabla);
  // The test needs a table without rows; with one present the editors would open and the messages
  // would not appear.
  ASSERT_TRUE(t.IsEmpty());
  TListaCatalogo lista(ctx(), d, t);
  TRespuestasSimuladas respuestas;
  int abiertos = 0;
  lista.Editar([&](TEditorCatalogo&) { ++abiertos; });
  lista.Eliminar([&](TEditorCatalogo&) { ++abiertos; });
  EXPECT_EQ(abiertos, 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  // The titles name the single object, while the message text uses the plural name of the
  // catalogue.
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Error al editar Taller.");
  EXPECT_EQ(respuestas.Mostrados()[1].titulo, "Error al eliminar Taller.");
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "La base de datos de Talleres está vacía.");
}

// Covers three cases: a changed name reported once, an edit of another field that reports nothing,
// and the default rename working on real data.
TEST_F(CatalogosTest, RenameOnlyWhenTheNameChanged) {
  using TLlamada = std::tuple<QString, QString, std::string>;
  // Each call is kept as new name, old name and kind, in the order in which the list passes them.
  std::vector<TLlamada> llamadas;
  auto recorder = [&](const QString& n, const QString& a, std::string_view k) {
    llamadas.emplace_back(n, a, std::string(k));
  };

  const int taller = Insertar("Talleres", {{"TALLER", "TALLER SUR"}});
  engine::TEngineTable& talleres = Tabla("Talleres");
  ASSERT_TRUE(talleres.Locate("CODIGO", taller));
  TListaCatalogo lista(ctx(), Catalogo(TCatalogo::Talleres), talleres);
  // Setting Renombrar puts the recorder in place of the real rename, so no other table is touched
  // in this part.
  lista.Renombrar = recorder;
  lista.Editar([&](TEditorCatalogo& e) {
    e.FijarTexto("TALLER", "TALLER NORTE");
    EXPECT_TRUE(e.Aceptar());
  });
  ASSERT_EQ(llamadas.size(), 1u);
  EXPECT_EQ(llamadas[0], TLlamada("TALLER NORTE", "TALLER SUR", "Taller"));
  // The old name and the edited flag are shared state and must be reset once the edit ends, or a
  // later edit could start from them.
  EXPECT_TRUE(estado().NombreAnterior.isEmpty());
  EXPECT_FALSE(estado().RegistroEditado);

  // A supplier whose address alone changed: no rename.
  llamadas.clear();
  const int proveedor = Insertar("Proveedores", {{"PROVEEDOR", "RECAMBIOS PEREZ"}, {"DIRECCION", "CALLE 1"}});
  engine::TEngineTable& proveedores = Tabla("Proveedores");
  ASSERT_TRUE(proveedores.Locate("CODIGO", proveedor));
  TListaCatalogo lista_p(ctx(), Catalogo(TCatalogo::Proveedores), proveedores);
  lista_p.Renombrar = recorder;
  lista_p.Editar([&](TEditorCatalogo& e) {
    // Any changed field enables Accept, but only the name field leads to a rename.
    e.FijarTexto("DIRECCION", "CALLE 2");
    EXPECT_TRUE(e.AceptarHabilitado());
    EXPECT_TRUE(e.Aceptar());
  });
  EXPECT_TRUE(llamadas.empty());
  EXPECT_EQ(Textos("Proveedores", "DIRECCION", "Where Codigo = " + std::to_string(proveedor)),
            std::vector<std::string>{"CALLE 2"});

  // The real rename reaches the breakdowns of the workshop.
  const int averia = Insertar("Averias", {{"S_TALLER", "TALLER NORTE"}});
  // Renombrar is left unset in this list, so the default rename runs.
  TListaCatalogo lista_real(ctx(), Catalogo(TCatalogo::Talleres), talleres);
  ASSERT_TRUE(talleres.Locate("CODIGO", taller));
  lista_real.Editar([&](TEditorCatalogo& e) {
    e.FijarTexto("TALLER", "TALLER ESTE");
    EXPECT_TRUE(e.Aceptar());
  });
  EXPECT_EQ(Textos("Averias", "S_TALLER", "Where Codigo = " + std::to_string(averia)),
            std::vector<std::string>{"TALLER ESTE"});
}

// The breakdown groups and services: a new group row carries the program's
// sample flag, a new service row keeps the table's default (no sample row
// either way); an edit leaves either flag as it was, so an installation's
// sample row stays one when renamed.
TEST_F(CatalogosTest, SampleFlagOfNewGroupAndServiceRowsAndEditsKeepingIt) {
  for (TCatalogo c : {TCatalogo::GrupoAverias, TCatalogo::Servicios}) {
    const TDefinicionCatalogo& d = Catalogo(c);
    SCOPED_TRACE(d.tabla);
    engine::TEngineTable& t = Tabla(d.tabla);
    TListaCatalogo lista(ctx(), d, t);
    lista.Anadir([&](TEditorCatalogo& e) {
      ASSERT_TRUE(e.FijarTexto(d.campo_nombre, "NUEVO"));
      EXPECT_TRUE(e.Aceptar());
    });
    ASSERT_EQ(calc::Texto(t.FieldByName(d.campo_nombre)), "NUEVO");
    // The flag comes out false in both catalogues, though it gets there by a different route in
    // each.
    EXPECT_FALSE(t.FieldByName("fPrueba").AsBoolean());

    // A sample row renamed keeps its flag.
    t.Edit();
    // The flag is set straight on the table, without the editor, to imitate a row that came as a
    // sample.
    t.FieldByName("fPrueba").SetAsBoolean(true);
    t.Post();
    lista.Editar([&](TEditorCatalogo& e) {
      ASSERT_TRUE(e.FijarTexto(d.campo_nombre, "OTRO"));
      EXPECT_TRUE(e.Aceptar());
    });
    ASSERT_EQ(calc::Texto(t.FieldByName(d.campo_nombre)), "OTRO");
    EXPECT_TRUE(t.FieldByName("fPrueba").AsBoolean());
  }
}

// A refused name must leave the editor usable: the same insert goes on with a second name and only
// one row is added.
TEST_F(CatalogosTest, AFamilyNameMayNotRepeat) {
  Insertar("GruposRepu", {{"GRUPO", "FILTROS"}});
  engine::TEngineTable& t = Tabla("GruposRepu");
  const auto filas = t.RecordCount();
  TListaCatalogo lista(ctx(), Catalogo(TCatalogo::GruposRepu), t);
  TRespuestasSimuladas respuestas;
  lista.Anadir([&](TEditorCatalogo& e) {
    // Conversion to capitals comes before the comparison, so \"filtros\" collides with the stored
    // \"FILTROS\".
    e.FijarTexto("GRUPO", "filtros");  // typed in capitals: the same name
    EXPECT_FALSE(e.Aceptar());
    EXPECT_EQ(e.Texto("GRUPO"), "FILTROS");
    // The row is still being inserted after the refusal, which is what lets the next text and
    // Accept finish it.
    EXPECT_EQ(t.State(), engine::TDataSetState::dsInsert);
    e.FijarTexto("GRUPO", "FILTROS ACEITE");
    EXPECT_TRUE(e.Aceptar());
  });
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La familia ya existe");
  EXPECT_EQ(t.RecordCount(), filas + 1);
  EXPECT_TRUE(estado().RegistroAnadido);
  EXPECT_TRUE(estado().DialogoAceptado);

  // An edit that keeps the name counts as accepted without a post.
  int renombres = 0;
  lista.Renombrar = [&](const QString&, const QString&, std::string_view) { ++renombres; };
  // Accept is called with nothing changed: it returns true and marks the dialog as accepted, but
  // no rename follows.
  lista.Editar([&](TEditorCatalogo& e) { EXPECT_TRUE(e.Aceptar()); });
  EXPECT_TRUE(estado().DialogoAceptado);
  EXPECT_EQ(renombres, 0);
}

// After an accepted edit the lists refresh the data-module table whose
// looked-up names follow them: the parts stock after a family edit
// (renamed or not), the vehicles after a company edit; nothing after a
// cancelled one or for the other catalogues.
TEST_F(CatalogosTest, AcceptedEditsRefreshTheTablesThatLookTheNamesUp) {
  // Both lists grow through the four edits below, so each expectation covers the whole history and
  // an extra refresh would show up.
  std::vector<std::string> refrescadas;
  std::vector<std::string> renombres;
  const auto editar = [&](TCatalogo catalogo, const std::string& campo, const QString& texto, bool aceptar) {
    const TDefinicionCatalogo& def = Catalogo(catalogo);
    Insertar(def.tabla, {{def.campo_nombre, "NOMBRE"}});
    engine::TEngineTable& t = Tabla(def.tabla);
    // The edit works on the current row, so the table moves to the one just inserted.
    t.Last();
    TListaCatalogo lista(ctx(), def, t);
    // Both hooks are replaced, so the test sees what would be renamed or refreshed without doing
    // it.
    lista.Renombrar = [&](const QString&, const QString&, std::string_view k) { renombres.emplace_back(k); };
    lista.RefrescarTabla = [&](const std::string& tabla) { refrescadas.push_back(tabla); };
    TRespuestasSimuladas respuestas;
    lista.Editar([&](TEditorCatalogo& e) {
      e.FijarTexto(campo, texto);
      if (aceptar) {
        EXPECT_TRUE(e.Aceptar());
      } else {
        e.Cerrar();  // the window closed without Accept
      }
    });
  };
  // The refresh does not depend on a rename: the parts stock is refreshed even though the family
  // keeps its name.
  editar(TCatalogo::GruposRepu, "GRUPO", "NOMBRE", true);  // unchanged name
  EXPECT_EQ(refrescadas, std::vector<std::string>{"StockRep"});
  EXPECT_TRUE(renombres.empty());
  // A company edit refreshes the vehicles, and the new name also triggers the rename.
  editar(TCatalogo::Empresas, "EMPRESA", "OTRO NOMBRE", true);
  EXPECT_EQ(refrescadas, (std::vector<std::string>{"StockRep", "Matriculas"}));
  EXPECT_EQ(renombres, std::vector<std::string>{"Empresa"});
  // Closing without Accept adds to neither list.
  editar(TCatalogo::Empresas, "TELEFONO1", "600", false);
  // A workshop is renamed but has no table to refresh, so the refresh count stays at 2.
  editar(TCatalogo::Talleres, "TALLER", "TALLER NUEVO", true);
  EXPECT_EQ(refrescadas.size(), 2u);
  EXPECT_EQ(renombres, (std::vector<std::string>{"Empresa", "Taller"}));
}

// DESCUENTO in a supplier holds the code of a rate and TIPO_DESCUENTO a copy of its percentage.
// The editor has to keep the two in step even when another field is edited.
TEST_F(CatalogosTest, SupplierDiscountIsCarriedThroughAnEdit) {
  TRespuestasSimuladas respuestas;
  engine::TEngineTable& t = Tabla("Proveedores");
  TListaCatalogo lista(ctx(), Catalogo(TCatalogo::Proveedores), t);
  lista.Anadir([&](TEditorCatalogo& e) {
    e.FijarTexto("PROVEEDOR", "nuevo");
    EXPECT_TRUE(e.Aceptar());
  });
  const int nuevo = t.FieldByName("CODIGO").AsInteger();
  // Without a chosen rate both fields stay null and not zero.
  EXPECT_TRUE(EsNulo("Proveedores", nuevo, "DESCUENTO"));
  EXPECT_TRUE(EsNulo("Proveedores", nuevo, "TIPO_DESCUENTO"));
  EXPECT_TRUE(estado().RegistroAnadido);

  const int descuento = Insertar("Descuentos", {{"DESCUENTO", 12.5}});
  // The stored percentage, 3, disagrees on purpose with the rate of 12.5 that the code points at.
  const int con = Insertar("Proveedores", {{"PROVEEDOR", "CON DTO"}, {"DESCUENTO", descuento},
                                           {"TIPO_DESCUENTO", 3.0}});
  ASSERT_TRUE(t.Locate("CODIGO", con));
  lista.Editar([&](TEditorCatalogo& e) {
    e.FijarTexto("WEB", "x.es");
    EXPECT_TRUE(e.Aceptar());
  });
  EXPECT_EQ(Num("Proveedores", con, "DESCUENTO"), descuento);
  // Editing only the web address is enough to bring the percentage up to date from the catalogue,
  // from 3 to 12.5.
  EXPECT_EQ(Num("Proveedores", con, "TIPO_DESCUENTO"), 12.5);

  // With the rate gone, the supplier's code points at nothing, and the next accepted edit clears
  // both fields.
  Borrar("Descuentos", descuento);
  ASSERT_TRUE(t.Locate("CODIGO", con));
  lista.Editar([&](TEditorCatalogo& e) {
    e.FijarTexto("WEB", "y.es");
    EXPECT_TRUE(e.Aceptar());
  });
  EXPECT_TRUE(EsNulo("Proveedores", con, "DESCUENTO"));
  EXPECT_TRUE(EsNulo("Proveedores", con, "TIPO_DESCUENTO"));
}

// Two fuel types share the tables, so each test can tell the rows of the deleted fuel from those
// that must stay.
class TipoCombustibleTest : public CatalogosTest {
 protected:
  void SetUp() override {
    CatalogosTest::SetUp();
    gasoil_ = Insertar("Combustibles", {{"COMBUSTIBLE", "GASOIL"}});
    otro_ = Insertar("Combustibles", {{"COMBUSTIBLE", "GASOLINA"}});
    for (int i = 0; i < 2; ++i) Insertar("EntraCombus", {{"COMBUSTIBLE", gasoil_}});
    Insertar("EntraCombus", {{"COMBUSTIBLE", otro_}});
    for (int i = 0; i < 3; ++i) Insertar("SaleCombus", {{"COMBUSTIBLE", gasoil_}});
    // The other fuel's issue goes in last; the locking test relies on this order to find the last
    // gasoil issue just before it.
    Insertar("SaleCombus", {{"COMBUSTIBLE", otro_}});
    tanque1_ = Insertar("DepoCombus", {{"DEPOSITO", "T1"}, {"COMBUSTIBLE", gasoil_}});
    tanque2_ = Insertar("DepoCombus", {{"DEPOSITO", "T2"}, {"COMBUSTIBLE", gasoil_}});
    Insertar("HojasRuta", {{"S_MATRICULA", "1234ABC"}});
  }
  // The assertion here ends only this helper and not the test, so the tests check cerrado_, which
  // stays false if Accept never ran.
  void Eliminar(engine::TEngineTable& t) {
    TListaCatalogo lista(ctx(), Catalogo(TCatalogo::TiposCombustible), t);
    ASSERT_TRUE(t.Locate("CODIGO", gasoil_));
    lista.Eliminar([&](TEditorCatalogo& e) { cerrado_ = e.Aceptar(); });
  }
  int gasoil_ = 0, otro_ = 0, tanque1_ = 0, tanque2_ = 0;
  bool cerrado_ = false;
};

// Starts from two deliveries, three issues and two tanks of gasoil, plus one delivery and one
// issue of the other fuel, which must survive.
TEST_F(TipoCombustibleTest, DeletingAFuelTypeRemovesItsDeliveriesIssuesAndOneTank) {
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return kSi; });
  engine::TEngineTable& t = Tabla("Combustibles");
  Eliminar(t);
  EXPECT_TRUE(cerrado_);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeBorrarTipoCombus());
  const std::string de = "Where Combustible = " + std::to_string(gasoil_);
  EXPECT_EQ(Contar("EntraCombus", de), 0);
  EXPECT_EQ(Contar("SaleCombus", de), 0);
  EXPECT_EQ(Contar("EntraCombus"), 1);
  EXPECT_EQ(Contar("SaleCombus"), 1);
  // Only the first tank goes; T2 stays although it holds the same fuel.
  EXPECT_EQ(Textos("DepoCombus", "DEPOSITO"), std::vector<std::string>{"T2"});
  // The route sheet does not belong to the fuel's rows and must remain.
  EXPECT_EQ(Contar("HojasRuta"), 1);
  EXPECT_EQ(Contar("Combustibles", "Where Codigo = " + std::to_string(gasoil_)), 0);
}

// The deletion covers several tables and has to be all or nothing: one locked row keeps every
// delivery, issue and tank, and the fuel type itself.
TEST_F(TipoCombustibleTest, ARowHeldByAnotherWorkstationDeletesNothing) {
  calc::TTabla ajena(ctx2(), calc::TBase::Principal, "SaleCombus");
  ajena->Last();
  // Confirms that the last row belongs to the other fuel, so that one step back lands on a gasoil
  // issue.
  ASSERT_EQ(ajena->FieldByName("COMBUSTIBLE").AsInteger(), otro_);
  ajena->Prior();
  // Locking the last of the three issues means other rows may already have been removed when the
  // lock is met, so the counts below also show that nothing stays half deleted.
  ajena->Edit();  // the last gasoil issue, locked by the second workstation
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return kSi; });
  engine::TEngineTable& t = Tabla("Combustibles");
  Eliminar(t);
  EXPECT_FALSE(cerrado_);
  ASSERT_GE(respuestas.Mostrados().size(), 2u);  // the question, then the error
  EXPECT_TRUE(respuestas.Mostrados()[1].texto.contains(kErrorEliminar));
  // Ends the second workstation's edit before the rows are counted.
  ajena->Cancel();
  const std::string de = "Where Combustible = " + std::to_string(gasoil_);
  EXPECT_EQ(Contar("EntraCombus", de), 2);
  EXPECT_EQ(Contar("SaleCombus", de), 3);
  EXPECT_EQ(Contar("DepoCombus", de), 2);
  EXPECT_EQ(Contar("Combustibles", "Where Codigo = " + std::to_string(gasoil_)), 1);
}

}  // namespace
}  // namespace catalogos::testing
