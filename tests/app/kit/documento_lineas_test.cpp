// Documents with lines over a document kind the test declares: a machine's
// breakdown (owner COD_EQUIPO, key COD_AVERIA, its own line tables), with a
// labour line, a warehouse parts line and an external-work line staged the
// way the line dialogs stage them; Cancel, and an Accept whose code
// another workstation took meanwhile.
#include <gtest/gtest.h>

#include <optional>

#include "app/calc/edicion_documento.h"
#include "app/calc/historico.h"
#include "app/kit/borrar_documento.h"
#include "app/kit/linea_mano_obra.h"
#include "app/kit/linea_trabajo_externo.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/app/kit/documento_prueba.h"

namespace kit::documento_lineas_test {
namespace {

using testing::ManoObraMaquina;
using testing::TAveriaMaquina;
using testing::TrabajoExternoMaquina;

using calc::testing::CalcTest;

// Each test gets its own machine, article, tax, discount and workshop rows, whose codes are kept
// here. AnadirLineas stages one line of each kind on a document and keeps the three line codes, so
// that the tests can read the same rows again after Cancel, Accept or a move.
class DocumentoLineasTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    estado().Derechos = {true, true, true};
    equipo_ = Insertar("Equipos1", {{"MATRI_EQUI", "EQ-0001"}, {"COD_EQUIPO", "E1"}});
    // Ten units is the figure the stock checks count from: the staged parts line asks for 3, so an
    // accepted document leaves 7, while a cancelled or deleted one must leave 10 again.
    articulo_ = Insertar("StockRep", {{"ARTICULO", "FILTRO X"}, {"CANTIDAD", 10.0}, {"PRECIO", 2.0}});
    iva_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    dto_ = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
    taller_ = Insertar("Talleres", {{"TALLER", "TALLER SUR"}});
  }

  // The three lines, each as its dialog stages it.
  void AnadirLineas(TAveriaMaquina& doc) {
    TLineaManoObra mob(ctx(), doc, mano_obra_, 1);
    mob.Mostrar();
    mob.Horas = 2;
    mob.Precio = 30;
    mob.TipoDescuento = dto_;
    mob.TipoImpuesto = iva_;
    ASSERT_TRUE(mob.AceptarHabilitado());
    ASSERT_TRUE(mob.Aceptar());
    // The code of the staged row, kept for reading that row back from HorRepAverEqui later.
    mano_obra_linea_ = mob.Linea();

    // The material-line editor stamps the same parent keys.
    calc::TTabla t(ctx(), calc::TBase::Principal, "RepuAveriasEqui");
    t->Append();
    // ClavesPadre gives the field and value pairs that tie a line to its document, so the table
    // takes them by name and this loop stays independent of the document kind's key fields.
    for (const auto& [campo, valor] : ClavesPadre(doc)) t.Campo(campo).SetValue(valor);
    t.Campo("COD_ARTICULO").SetAsInteger(articulo_);
    t.Campo("CANTIDAD").SetAsFloat(3);
    t.Campo("DESCONT_ALMA").SetAsBoolean(true);
    t.Campo("REPUESTOS").SetAsString("FILTRO X");
    // The same mark that the labour dialog leaves on its staged row; after Accept it is expected
    // to be null or empty.
    t.Campo("ACCION").SetAsString("A");
    t->Post();
    pieza_ = calc::Entero(t.Campo("CODIGO"));
    // This row is posted straight to the table, without a dialog, so the edition has to be told
    // about it here. The count of document changes stays at 2 after the three lines, since only
    // the two dialogs add to it.
    doc.Edicion().AnotarLinea(*doc.Edicion().Tipo().Piezas(), pieza_, calc::TAccionLinea::Anadir);

    // The workshop has to be on the document before the dialog is shown: Mostrar takes it from
    // there, as the check after it confirms.
    doc.taller_ = taller_;
    TLineaTrabajoExterno ext(ctx(), doc, externo_, 1);
    ext.Mostrar();
    EXPECT_EQ(ext.Taller, taller_);
    ext.ImporteMob = 100;
    ext.ImporteMat = 50;
    // Only labour gets a tax type. The line is then 100 plus 21 % = 121 of labour and 50 of
    // untaxed materials, 171 in all.
    ext.TipoImpuMob = iva_;
    ASSERT_TRUE(ext.AceptarHabilitado());
    ASSERT_TRUE(ext.Aceptar());
    externo_linea_ = ext.Linea();
  }

  // Counts by document and machine together, because the tests put rows of different machines
  // under one breakdown code and the code alone would count them all.
  int Lineas(const char* tabla, int documento) {
    return Contar(tabla, "Where Cod_Averia = " + std::to_string(documento) + " and Cod_Equipo = " +
                             std::to_string(equipo_));
  }

  int equipo_ = 0, articulo_ = 0, iva_ = 0, dto_ = 0, taller_ = 0;
  int mano_obra_linea_ = 0, pieza_ = 0, externo_linea_ = 0;
  const TDescripcionLineas mano_obra_ = ManoObraMaquina();
  const TDescripcionLineas externo_ = TrabajoExternoMaquina();
};

TEST_F(DocumentoLineasTest, LinesCarryTheOwnersKeysAndTextAndCancelRestores) {
  // The text is 20 characters long on purpose: S_EQUIPO in HorRepAverEqui keeps the first 12,
  // "GRUA TORRE L", while RepExternaEqui holds all 20.
  TAveriaMaquina doc(ctx(), equipo_, "GRUA TORRE LARGA 25M", QDate(2026, 3, 2));
  AnadirLineas(doc);
  EXPECT_EQ(doc.cambios_, 2);
  // Keys from the owner and the kind; the owner's text cut to each table's width.
  EXPECT_EQ(Num("HorRepAverEqui", mano_obra_linea_, "COD_AVERIA"), doc.Documento());
  EXPECT_EQ(Num("HorRepAverEqui", mano_obra_linea_, "COD_EQUIPO"), equipo_);
  EXPECT_EQ(Valor("HorRepAverEqui", mano_obra_linea_, "S_EQUIPO").String(), "GRUA TORRE L");
  EXPECT_EQ(Valor("RepExternaEqui", externo_linea_, "S_EQUIPO").String(), "GRUA TORRE LARGA 25M");
  EXPECT_EQ(Valor("HorRepAverEqui", mano_obra_linea_, "ACCION").String(), "A");
  // Money: 2 x 30 = 60, 10 % off, 21 % on 54; the external line's labour
  // tax in the table's own field.
  EXPECT_NEAR(Num("HorRepAverEqui", mano_obra_linea_, "TOTAL"), 65.34, 1e-9);
  EXPECT_EQ(Num("HorRepAverEqui", mano_obra_linea_, "TIPO_DESCUENTO"), dto_);
  EXPECT_EQ(Num("RepExternaEqui", externo_linea_, "TIPO_IMPUESTO_MOB"), iva_);
  EXPECT_NEAR(Num("RepExternaEqui", externo_linea_, "TOTAL"), 171, 1e-9);
  EXPECT_EQ(Valor("HorRepAverEqui", mano_obra_linea_, "FECHA").Float(), calc::DiaMotor(QDate(2026, 3, 2)));

  // Cancel has to undo all three staged lines, the one posted directly included, and leave the
  // article's stock at its starting 10.
  doc.Edicion().Cancelar();
  for (const char* tabla : {"HorRepAverEqui", "RepuAveriasEqui", "RepExternaEqui"}) {
    EXPECT_EQ(Lineas(tabla, doc.Documento()), 0) << tabla;
  }
  EXPECT_EQ(Num("StockRep", articulo_, "CANTIDAD"), 10);
}

TEST_F(DocumentoLineasTest, AcceptUnderAnotherCodeRekeysEveryStagedRow) {
  TAveriaMaquina doc(ctx(), equipo_, "GRUA", QDate(2026, 3, 2));
  // The document already has a code before Accept, and its lines are staged under it. It is only
  // provisional, which is why it is copied here to be compared later.
  const int reservado = doc.Documento();
  AnadirLineas(doc);
  // Another workstation adds a breakdown of another machine meanwhile: it
  // gets the reserved code.
  const int otro_equipo = Insertar("Equipos1", {{"MATRI_EQUI", "EQ-0002"}});
  // The second context plays the other workstation. The first document is not accepted yet, so
  // this one is offered the same code.
  TAveriaMaquina otra(ctx2(), otro_equipo, "OTRA", QDate(2026, 3, 3));
  EXPECT_EQ(otra.Documento(), reservado);
  // The order matters: this document accepts first and keeps the shared code, so the Accept of the
  // first document finds it taken and must move to another.
  otra.Aceptar();
  EXPECT_EQ(otra.Documento(), reservado);

  doc.Aceptar();
  const int dado = doc.Documento();
  // The checks below compare rows under the new code with rows under the old one, so they mean
  // nothing if the two are equal; the test stops here in that case.
  ASSERT_NE(dado, reservado);
  for (const char* tabla : {"HorRepAverEqui", "RepuAveriasEqui", "RepExternaEqui"}) {
    EXPECT_EQ(Lineas(tabla, dado), 1) << tabla;
    // The count is limited to this machine, so zero means that none of its lines stayed behind
    // under the code the other breakdown now owns.
    EXPECT_EQ(Lineas(tabla, reservado), 0) << tabla;
  }
  // The stock moved once, the issue row under the code given.
  EXPECT_EQ(Num("StockRep", articulo_, "CANTIDAD"), 7);
  EXPECT_EQ(Contar("SalidaRep", "Where Cod_Aver_Equi = " + std::to_string(dado)), 1);
  EXPECT_EQ(Contar("SalidaRep", "Where Cod_Aver_Equi = " + std::to_string(reservado)), 0);
  // Accept clears the staging mark; a null and an empty text both count as cleared.
  EXPECT_TRUE(Valor("HorRepAverEqui", mano_obra_linea_, "ACCION").IsNull() ||
              Valor("HorRepAverEqui", mano_obra_linea_, "ACCION").String().empty());
}

// Deleting the accepted document: the warehouse part goes back to stock,
// its issue row and its lines go, then the record; another machine's rows
// under the same code stay.
TEST_F(DocumentoLineasTest, DeletingADocumentReturnsItsPartsAndTakesItsRows) {
  TAveriaMaquina doc(ctx(), equipo_, "GRUA", QDate(2026, 3, 2));
  AnadirLineas(doc);
  doc.Aceptar();
  const int codigo = doc.Documento();
  ASSERT_EQ(Num("StockRep", articulo_, "CANTIDAD"), 7);
  // A row of another machine under the same code (as a careless import
  // could leave) is no line of this document.
  const int otro_equipo = Insertar("Equipos1", {{"MATRI_EQUI", "EQ-0002"}});
  Insertar("HorRepAverEqui", {{"COD_AVERIA", codigo}, {"COD_EQUIPO", otro_equipo}});

  std::vector<std::string> pasos;
  int propietario = 0;
  const calc::TTipoDocumento& tipo = doc.Edicion().Tipo();
  // A code with no record behind it: the call returns false before reporting a step, so nothing
  // has been touched when the real deletion starts below.
  EXPECT_FALSE(BorrarDocumento(ctx(), tipo, "AveriasEqui", codigo + 100, "COD_EQUIPO",
                               [&](const std::string& p) { pasos.push_back(p); }));
  EXPECT_TRUE(pasos.empty());
  // The first callback hears the name of each step as it is done, the second gets the owner read
  // from COD_EQUIPO of the record, which the caller could no longer look up once the record is
  // gone.
  EXPECT_TRUE(BorrarDocumento(
      ctx(), tipo, "AveriasEqui", codigo, "COD_EQUIPO", [&](const std::string& p) { pasos.push_back(p); },
      [&](int p) { propietario = p; }));
  // The order is part of the contract: the stock is given back while the parts line with its
  // quantity of 3 still exists, and the record goes last.
  EXPECT_EQ(pasos, (std::vector<std::string>{"stock", "lineas", "registro"}));
  EXPECT_EQ(propietario, equipo_);
  EXPECT_EQ(Num("StockRep", articulo_, "CANTIDAD"), 10);
  EXPECT_EQ(Contar("SalidaRep", "Where Cod_Aver_Equi = " + std::to_string(codigo)), 0);
  for (const char* tabla : {"HorRepAverEqui", "RepuAveriasEqui", "RepExternaEqui"}) {
    EXPECT_EQ(Lineas(tabla, codigo), 0) << tabla;
  }
  EXPECT_EQ(Contar("AveriasEqui", "Where Codigo = " + std::to_string(codigo)), 0);
  // The other machine's row shares the breakdown code, so it survives only if the deletion also
  // filters the lines by COD_EQUIPO.
  EXPECT_EQ(Contar("HorRepAverEqui", "Where Cod_Equipo = " + std::to_string(otro_equipo)), 1);
}

// The breakdown's history set, as the test kind declares it: its lines of
// the machine only, the machine's plate copied, its fuels kept with it, a
// state on return, readings through the hook.
calc::TConjuntoHistorico HistoricoAverias() {
  // Each child entry names the working table, its history table, the field that links it to the
  // document and the field that narrows it to the machine. Without the last one, the lines of
  // another machine under the same code would be moved too.
  calc::TConjuntoHistorico c{.nombre = "AveriasMaquina",
                             .tabla = "AveriasEqui",
                             .histo = "HistoAverEqui",
                             .clave_histo = "COD_AVERIA",
                             .hijos = {{"HorRepAverEqui", "HistoHorAverEqui", "COD_AVERIA", "COD_EQUIPO"},
                                       {"RepuAveriasEqui", "HistoRepuAverEqui", "COD_AVERIA", "COD_EQUIPO"},
                                       {"RepExternaEqui", "HistoRepExtEqui", "COD_AVERIA", "COD_EQUIPO"}},
                             .maestro = calc::TMaestroHistorico::Equipo,
                             .campo_maestro = "COD_EQUIPO",
                             .referencias = {}};
  // Pairs of history field and machine field: S_MATRI_EQUI of the archived breakdown is filled
  // from MATRI_EQUI, "EQ-0001" in the test.
  c.campos_maestro = {{"S_MATRI_EQUI", "MATRI_EQUI"}};
  // Applied on the way back only: the returned breakdown has ESTADO "ABIERTA" whatever it held
  // when it was archived.
  c.valores_devolver = {{"ESTADO", engine::TValue(std::string("ABIERTA"))}};
  c.copias_maestro = {{"CombusUsaEqui", "HistoCombusUsaEqui", "COD_EQUI"}};
  c.campo_lecturas = "COD_AVER";
  // Works on the copy of a child row, not on the source. It looks at the table name because the
  // one hook serves all three child tables and only labour lines get the note.
  c.paso_hijo = [](const calc::THijoHistorico& hijo, const engine::TDataSet&, engine::TDataSet& copia) {
    if (hijo.tabla == "HorRepAverEqui") copia.FieldByName("NOTAS").SetAsString("EN HISTORICO");
  };
  // Runs in both directions, so the flag has to be tested: AVERIA is overwritten on the way into
  // history and left alone on return.
  c.ajustar_padre = [](engine::TDataSet& fila, bool devolver) {
    if (!devolver) fila.FieldByName("AVERIA").SetAsString("CERRADA");
  };
  return c;
}

TEST_F(DocumentoLineasTest, ToHistoryAndBackThroughADeclaredSet) {
  TAveriaMaquina doc(ctx(), equipo_, "GRUA", QDate(2026, 3, 2));
  AnadirLineas(doc);
  doc.Aceptar();
  const int averia = doc.Documento();
  // A line of another machine under the same code stays where it is.
  const int ajena = Insertar("HorRepAverEqui", {{"COD_AVERIA", averia}, {"COD_EQUIPO", equipo_ + 100}});
  // This row belongs to the machine, not to the breakdown, and reaches HistoCombusUsaEqui through
  // the set's master copies instead of its children.
  Insertar("CombusUsaEqui", {{"COD_EQUI", equipo_}, {"COMBUSTIBLE", "GASOIL"}});
  std::vector<std::string> lecturas;
  // The hook is installed for the whole process, not for one mover. Here it only records the set's
  // name, the direction and both codes, to show when it is called and with what.
  calc::InstalarGanchoLecturas([&](const calc::CalcContext&, const calc::TConjuntoHistorico& c, int codigo, int nuevo,
                                   bool aHistorico) {
    lecturas.push_back(c.nombre + (aHistorico ? " -> " : " <- ") + std::to_string(codigo) + "/" + std::to_string(nuevo));
  });
  const calc::TConjuntoHistorico conjunto = HistoricoAverias();
  calc::THistoryMover mover(ctx(), conjunto);

  ASSERT_EQ(mover.MoverAHistorico("Where Codigo = " + std::to_string(averia)), 1);
  EXPECT_EQ(Contar("AveriasEqui"), 0);
  for (const char* tabla : {"HorRepAverEqui", "RepuAveriasEqui", "RepExternaEqui"}) EXPECT_EQ(Lineas(tabla, averia), 0);
  EXPECT_EQ(Contar("HorRepAverEqui"), 1);  // the other machine's line
  EXPECT_EQ(Textos("HistoHorAverEqui", "NOTAS"), (std::vector<std::string>{"EN HISTORICO"}));
  EXPECT_EQ(Textos("HistoAverEqui", "S_MATRI_EQUI"), (std::vector<std::string>{"EQ-0001"}));
  EXPECT_EQ(Textos("HistoAverEqui", "AVERIA"), (std::vector<std::string>{"CERRADA"}));
  // The machine itself gets a history row as well, since the set names it as the master of the
  // breakdown.
  EXPECT_EQ(Contar("HistoEquipos", "Where Cod_Equi = " + std::to_string(equipo_)), 1);
  EXPECT_EQ(Textos("HistoCombusUsaEqui", "COMBUSTIBLE"), (std::vector<std::string>{"GASOIL"}));

  // The condition is now applied to the history table, where the former code is in COD_AVERIA; on
  // the way in it was applied to Codigo of the working table.
  ASSERT_EQ(mover.DevolverDeHistorico("Where Cod_Averia = " + std::to_string(averia)), 1);
  ASSERT_EQ(Contar("AveriasEqui"), 1);
  const std::vector<std::string> estados = Textos("AveriasEqui", "ESTADO");
  EXPECT_EQ(estados, (std::vector<std::string>{"ABIERTA"}));
  EXPECT_EQ(Contar("HistoAverEqui"), 0);
  EXPECT_EQ(Contar("HistoHorAverEqui") + Contar("HistoRepuAverEqui") + Contar("HistoRepExtEqui"), 0);
  for (const char* tabla : {"HorRepAverEqui", "RepuAveriasEqui", "RepExternaEqui"}) {
    // Counted by machine and not by code, so the check holds whatever code the breakdown is given
    // on return.
    EXPECT_EQ(Contar(tabla, "Where Cod_Equipo = " + std::to_string(equipo_)), 1) << tabla;
  }
  EXPECT_EQ(Num("HorRepAverEqui", ajena, "COD_AVERIA"), averia);
  ASSERT_EQ(lecturas.size(), 2u);
  // Both codes are equal on the way in because this set keeps the former code in history and its
  // lines go on using it.
  EXPECT_EQ(lecturas[0], "AveriasMaquina -> " + std::to_string(averia) + "/" + std::to_string(averia));
  // Puts an empty hook in place of the lambda, which refers to the local list and must not be
  // called once the test has ended.
  calc::InstalarGanchoLecturas({});
}

TEST_F(DocumentoLineasTest, ASetWithoutAFormerCodeFieldLinksItsChildrenToTheHistoryRow) {
  TAveriaMaquina doc(ctx(), equipo_, "GRUA", QDate(2026, 3, 2));
  AnadirLineas(doc);
  doc.Aceptar();
  const int averia = doc.Documento();
  calc::TConjuntoHistorico conjunto = HistoricoAverias();
  // With no field for the former code, the history row can be found only by its own Codigo, so the
  // children must be linked to that instead.
  conjunto.clave_histo.clear();
  conjunto.campo_lecturas.clear();
  calc::THistoryMover mover(ctx(), conjunto);
  ASSERT_EQ(mover.MoverAHistorico("Where Codigo = " + std::to_string(averia)), 1);
  ASSERT_EQ(Contar("HistoAverEqui"), 1);
  // The history row's own code is read back rather than assumed, since it need not match the
  // breakdown's former one.
  calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Codigo Into Memory DbHisto from HistoAverEqui"});
  const std::string codigo_histo = std::to_string(calc::Entero(q.Abrir().FieldByName("CODIGO")));
  for (const char* tabla : {"HistoHorAverEqui", "HistoRepuAverEqui", "HistoRepExtEqui"}) {
    EXPECT_EQ(Contar(tabla, "Where Cod_Averia = " + codigo_histo), 1) << tabla;
  }
  // An empty condition takes every row in history, here the single one archived above. Its lines
  // must be found through the history row's code and come back to the machine.
  ASSERT_EQ(mover.DevolverDeHistorico(""), 1);
  for (const char* tabla : {"HorRepAverEqui", "RepuAveriasEqui", "RepExternaEqui"}) {
    EXPECT_EQ(Contar(tabla, "Where Cod_Equipo = " + std::to_string(equipo_)), 1) << tabla;
  }
  EXPECT_EQ(Contar("HistoHorAverEqui") + Contar("HistoRepuAverEqui") + Contar("HistoRepExtEqui"), 0);
}

// "Continuar" keeps the rates chosen for the next lines: four lines of
// 2 h x 30 at 10 % off and 21 % tax are 4 x 65,34.
TEST_F(DocumentoLineasTest, ContinueKeepsTheChosenDiscountAndTax) {
  TAveriaMaquina doc(ctx(), equipo_, "GRUA", QDate(2026, 3, 2));
  TLineaManoObra mob(ctx(), doc, mano_obra_, 1);
  // Shown once, before the loop. The rates are also chosen once, so from the second pass on the
  // checks see what Continuar left in the dialog.
  mob.Mostrar();
  mob.TipoDescuento = dto_;
  mob.TipoImpuesto = iva_;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mob.TipoDescuento, dto_);
    EXPECT_EQ(mob.TipoImpuesto, iva_);
    mob.Horas = 2;
    mob.Precio = 30;
    mob.SalirHorasPrecio();
    // The first three passes store a line and keep the dialog going; the fourth closes it with
    // Aceptar, which must store its line too, giving four.
    ASSERT_TRUE(i < 3 ? mob.Continuar() : mob.Aceptar());
  }
  calc::TConsulta q(ctx(), calc::TBase::Principal,
                    {"Select * Into Memory DbSuma from HorRepAverEqui", "Where Cod_Averia = :c"});
  q.Param("c").SetAsInteger(doc.Documento());
  int lineas = 0;
  double total = 0;
  for (q.Abrir(); !q.q().Eof(); q.q().Next(), ++lineas) {
    EXPECT_EQ(calc::Entero(q.Campo("TIPO_DESCUENTO")), dto_);
    total += calc::Numero(q.Campo("TOTAL"));
  }
  EXPECT_EQ(lineas, 4);
  EXPECT_NEAR(total, 261.36, 1e-9);
  doc.Edicion().Cancelar();
}

// A line kind that needs the exit date enables "Aceptar" only with it; the
// others do not ask for it.
TEST_F(DocumentoLineasTest, ExternalWorkNeedsTheExitDateWhereItsKindSaysSo) {
  TAveriaMaquina doc(ctx(), equipo_, "GRUA", QDate(2026, 3, 2));
  // The workshop and, below, a labour amount are set in every case, so the exit date and the
  // description are all that differs between them.
  doc.taller_ = taller_;
  TDescripcionLineas con_salida = TrabajoExternoMaquina();
  con_salida.exige_fecha_salida = true;
  struct Caso {
    const TDescripcionLineas* desc;
    QDate salida;
    bool habilitado;
  } const casos[] = {{&con_salida, {}, false},
                     {&con_salida, QDate(2026, 3, 4), true},
                     {&externo_, {}, true},
                     {&externo_, QDate(2026, 3, 4), true}};
  for (const Caso& c : casos) {
    // The description has no label of its own, so its address tells which of the two the case
    // uses.
    SCOPED_TRACE(c.salida.toString().toStdString() + (c.desc == &con_salida ? " needed" : " not needed"));
    TLineaTrabajoExterno ext(ctx(), doc, *c.desc, 1);
    ext.Mostrar();
    ext.ImporteMob = 100;
    ext.FechaFin = c.salida;
    EXPECT_EQ(ext.AceptarHabilitado(), c.habilitado);
  }
  doc.Edicion().Cancelar();
}

// The labour rule is the description's: every line kind's money from one table.
app::shell::TLineMoney SoloHorasPorPrecio(double horas, double precio, double, double dto, double imp) {
  // The third parameter, the typed amount, is left unnamed and ignored: with 0 hours the line is
  // worth 0 even if 50 was typed, where ImportesManoObra would take the 50.
  return app::shell::LineMoney(app::shell::Producto(app::shell::Moneda(horas), app::shell::Moneda(precio)),
                               app::shell::Moneda(dto), app::shell::Moneda(imp));
}

TEST(ImportesLinea, EveryLineKindByItsLabourRule) {
  struct Caso {
    const char* linea;
    TReglaManoObra regla;
    bool externo;
    double horas, precio, importe, material, dto, imp;
    double total;
  } casos[] = {
      {"labour: hours x price", ImportesManoObra, false, 2, 30, 999, 0, 10, 21, 65.34},
      {"labour: the typed amount", ImportesManoObra, false, 0, 30, 50, 0, 0, 21, 60.5},
      {"labour: a rule without typed amounts", SoloHorasPorPrecio, false, 0, 30, 50, 0, 0, 21, 0},
      {"external work: labour and materials", ImportesManoObra, true, 2, 30, 0, 100, 0, 21, 72.6 + 121},
      {"external work: typed labour amount", ImportesManoObra, true, 0, 0, 40, 10, 50, 0, 20 + 10},
      {"external work by another rule", SoloHorasPorPrecio, true, 0, 0, 40, 10, 0, 0, 10},
  };
  // The first row types 999 next to 2 x 30 and still expects 65.34: hours times price win over a
  // typed amount, which counts only when they give nothing, as 50 plus 21 % = 60.5 in the second.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linea);
    // The discount goes to labour alone and materials get 0, while both take the same tax. With 50
    // % off, a typed 40 becomes 20 and the materials stay at 10, giving 30.
    const app::shell::TCurrency total =
        c.externo ? ImportesTrabajoExterno(c.horas, c.precio, c.importe, c.material, c.dto, c.imp, 0, c.imp, c.regla).Total
                  : c.regla(c.horas, c.precio, c.importe, c.dto, c.imp).Total;
    EXPECT_NEAR(app::shell::Real(total), c.total, 1e-9);
  }
}

TEST(FechaSalida, AnExitBeforeTheEntrySaysSoAndNothingElse) {
  struct Caso {
    QDate entrada, salida;
    bool bien;
  } casos[] = {{QDate(2026, 3, 2), QDate(2026, 3, 1), false},
               {QDate(2026, 3, 2), QDate(2026, 3, 2), true},
               {QDate(2026, 3, 2), QDate(), true},
               {QDate(), QDate(2026, 3, 1), true}};
  for (const Caso& c : casos) {
    // A new recorder for each case, so the count below covers that case's messages alone.
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(ComprobarFechaSalida(c.entrada, c.salida), c.bien);
    // Has to be an ASSERT: the lines below read the first message, which exists only if the count
    // is 1. The same day and a missing date on either side pass without a message.
    ASSERT_EQ(respuestas.Mostrados().size(), c.bien ? 0u : 1u);
    if (!c.bien) {
      EXPECT_EQ(respuestas.Mostrados()[0].texto, "Fecha de Salida menor que Fecha de Entrada");
      EXPECT_EQ(respuestas.Mostrados()[0].tipo, common::TipoMensaje::Atencion);
    }
  }
}

}  // namespace
}  // namespace kit::documento_lineas_test
