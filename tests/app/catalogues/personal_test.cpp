// The personnel record: the editor's rules, saving, the person code of a
// new person with two workstations adding at once, and the deletion.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/catalogues/personal.h"
#include "tests/app/catalogues/catalogos_fixture.h"

namespace catalogos::testing {
namespace {

using common::TRespuestasSimuladas;

// Exercises the personnel record from its date and state rules up to saving and deleting through
// the editor. The editor works on a table cursor and takes its task from the shared state: mode 1
// adds, 2 edits and 3 deletes, so the mode is set before the editor is built and shown. Typing
// changes the record and accepting posts it, together with the dependent notice rows. The outcome
// comes back in the same shared state. The later tests use a second context to act as another
// workstation.
TEST(ReglasPersonal, PeriodsStatesAndLicenceExpiry) {
  EXPECT_EQ(SumarMeses(QDate(2024, 1, 1), 6), QDate(2024, 7, 1));
  // Both six-month results lie 182 days after the start. In the leap year that falls on 1 July, in
  // 2025 on 2 July, so this is not a calendar-month addition.
  EXPECT_EQ(SumarMeses(QDate(2025, 1, 1), 6), QDate(2025, 7, 2));
  // A period of years ends here on the day before the anniversary.
  EXPECT_EQ(SumarAnios(QDate(2015, 5, 10), 10), QDate(2025, 5, 9));
  // Points above 15 are cut to 15; lower values pass through.
  EXPECT_EQ(PuntosValidos(20), 15);
  EXPECT_EQ(PuntosValidos(12), 12);

  // A fixed day keeps the table of cases independent of the clock.
  const QDate hoy(2026, 3, 16);
  struct TCaso {
    QDate baja;
    bool indefinido;
    // An empty optional means "leave the state as it is", which differs from returning a state
    // equal to the current one.
    std::optional<QString> estado;
  };
  const TCaso casos[] = {
      {hoy, true, QString("2")},                 // permanent, leaving today
      {hoy.addDays(-5), true, QString("2")},     // permanent, leaving date passed
      {hoy.addDays(1), true, QString("0")},      // leaving tomorrow
      {hoy.addDays(1), false, QString("0")},     // temporary, ends tomorrow
      {hoy.addDays(-1), false, std::nullopt},    // temporary, past: unchanged
      {QDate(), true, QString("0")},             // no leaving date
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE((c.baja.toString() + (c.indefinido ? " indefinido" : " temporal")).toStdString());
    const std::optional<TSituacion> s = SituacionPorFechaBaja(c.baja, c.indefinido, hoy);
    // Stops the test here on a mismatch, so the expected value is not read below when there is
    // none.
    ASSERT_EQ(s.has_value(), c.estado.has_value());
    if (s) {
      EXPECT_EQ(s->estado, *c.estado);
    }
  }
  EXPECT_EQ(Situacion(2).texto, "Baja Empresa");
  EXPECT_EQ(Situacion(0).texto, "En Activo");

  EXPECT_EQ(CaducidadPermisoCalculada(std::nullopt, QDate(2015, 5, 10), QDate(), 10), QDate(2025, 5, 9));
  // With a renewal date, the period counts from it and not from the issue date: five years from 1
  // January 2020 end on 31 December 2024.
  EXPECT_EQ(CaducidadPermisoCalculada(std::nullopt, QDate(2015, 5, 10), QDate(2020, 1, 1), 5), QDate(2024, 12, 31));
  // An expiry already present gives no result, which tells the caller to keep it.
  EXPECT_EQ(CaducidadPermisoCalculada(QDate(2030, 1, 1), QDate(2015, 5, 10), QDate(), 10), std::nullopt);
  // This result is present but holds a null date, unlike the empty optional around it. The caller
  // must keep the two apart: a null date is a value to apply, no result means no change.
  EXPECT_EQ(CaducidadPermisoCalculada(std::nullopt, QDate(), QDate(), 10), QDate());
  // Zero years of validity gives nothing to calculate with, even though an issue date is known.
  EXPECT_EQ(CaducidadPermisoCalculada(std::nullopt, QDate(2015, 5, 10), QDate(), 0), std::nullopt);
}

class PersonalTest : public CatalogoTest {
 protected:
  // Adds a person through the editor; `rellenar` types into it.
  int Anadir(engine::TEngineTable& t, const std::function<void(TEditorPersonal&)>& rellenar) {
    // No record is opened on the table here, in contrast to Editar: in mode 1 the editor does that
    // itself. After closing, the cursor is still on the new row, which is how its code can be
    // read.
    estado().ModoEdicion = 1;
    TEditorPersonal e(ctx(), t);
    e.Mostrar();
    rellenar(e);
    EXPECT_TRUE(e.Aceptar());
    e.Cerrar();
    return t.FieldByName("CODIGO").AsInteger();
  }
  // Deletes the person `codigo` through the editor; whether it closed.
  bool EliminarPersona(int codigo) {
    engine::TEngineTable& t = Tabla("Conductores");
    EXPECT_TRUE(t.Locate("CODIGO", codigo));
    // The cursor must already be on the person, because the editor deletes the current record.
    estado().ModoEdicion = 3;
    TEditorPersonal e(ctx(), t);
    e.Mostrar();
    return e.Aceptar();
  }
  // Edits the person `codigo` through the editor.
  void Editar(engine::TEngineTable& t, int codigo, const std::function<void(TEditorPersonal&)>& accion) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(t.Locate("CODIGO", codigo));
    estado().ModoEdicion = 2;
    TEditorPersonal e(ctx(), t);
    // The record is put into edit state before the editor is shown. The action decides whether to
    // accept, and the editor is closed either way.
    t.Edit();
    e.Mostrar();
    accion(e);
    e.Cerrar();
  }
};

// The picture shown for a person (editor and printed sheet): the own file,
// else "SinFoto.jpg", else "Imagen.jpg", else none.
TEST_F(PersonalTest, PersonPictureFallsBackToTheDefaultPictures) {
  const QString imagenes = estado().RutaImagenes();
  const QString fotos = QString::fromStdString(carpeta_) + "/fotos";
  ASSERT_TRUE(QDir().mkpath(imagenes));
  ASSERT_TRUE(QDir().mkpath(fotos));
  // An empty file is enough, since just its existence is tested. The lambda returns nothing
  // because ASSERT needs a void function.
  auto crear = [](const QString& ruta) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  };
  // No file exists yet, so the path is empty. The files are then created from the weakest fallback
  // to the strongest, and each new one must take over from the last.
  EXPECT_EQ(RutaFotoPersona(fotos, "ana.jpg", imagenes), "");
  crear(imagenes + "/Imagen.jpg");
  EXPECT_EQ(RutaFotoPersona(fotos, "ana.jpg", imagenes), imagenes + "/Imagen.jpg");
  crear(imagenes + "/SinFoto.jpg");
  EXPECT_EQ(RutaFotoPersona(fotos, "ana.jpg", imagenes), imagenes + "/SinFoto.jpg");
  // With no file name, the path would be the folder itself, which exists; it must still not count
  // as a picture.
  EXPECT_EQ(RutaFotoPersona(fotos, "", imagenes), imagenes + "/SinFoto.jpg");
  crear(fotos + "/ana.jpg");
  EXPECT_EQ(RutaFotoPersona(fotos, "ana.jpg", imagenes), fotos + "/ana.jpg");
  EXPECT_EQ(RutaFotoPersona(fotos + "/", "ana.jpg", imagenes), fotos + "/ana.jpg");  // a folder with its separator
}

TEST_F(PersonalTest, SavingANewPerson) {
  QDir().mkpath(estado().RutaImagenes());
  QFile foto(estado().RutaImagenes() + "/SinFoto.jpg");
  // The default picture is in place before the person is added. No picture is chosen below, and
  // the saved record must then name this file.
  ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
  foto.close();
  const int empresa = Insertar("Empresas", {{"EMPRESA", "TRANSPORTES"}});
  const int cargo = Insertar("Cargos", {{"CARGO", "CONDUCTOR"}});
  engine::TEngineTable& t = Tabla("Conductores");

  // A first person with a company and a position.
  const int primero = Anadir(t, [&](TEditorPersonal& e) {
    EXPECT_FALSE(e.AceptarHabilitado());
    // Typed in lower case and saved in capitals, accented letter included. The name is also what
    // enables Accept.
    e.FijarTexto("CONDUCTOR", "ana lópez");
    EXPECT_TRUE(e.AceptarHabilitado());
    e.ElegirEmpresa(empresa);
    e.ElegirCargo(cargo);
    // Above the limit, so 15 is what gets saved.
    e.FijarTexto("PUNTOS_PER_CON", "20");
  });
  // The callers learn the outcome from the shared state: the code of the new person, that a record
  // was added and that the dialog was accepted.
  EXPECT_EQ(estado().CodigoPersonaActual, primero);
  EXPECT_TRUE(estado().RegistroAnadido);
  EXPECT_TRUE(estado().DialogoAceptado);
  EXPECT_EQ(Textos("Conductores", "CONDUCTOR", "Where Codigo = " + std::to_string(primero)),
            std::vector<std::string>{"ANA LÓPEZ"});
  EXPECT_EQ(Num("Conductores", primero, "PUNTOS_PER_CON"), 15);
  EXPECT_EQ(Num("Conductores", primero, "EMPRESA"), empresa);
  EXPECT_EQ(Textos("Conductores", "S_CARGO", "Where Codigo = " + std::to_string(primero)),
            std::vector<std::string>{"CONDUCTOR"});
  EXPECT_EQ(Textos("Conductores", "FOTO", "Where Codigo = " + std::to_string(primero)),
            std::vector<std::string>{"SinFoto.jpg"});
  EXPECT_EQ(Textos("Conductores", "SITUACION", "Where Codigo = " + std::to_string(primero)),
            std::vector<std::string>{"En Activo"});

  // Edited, then a second person added right after: no company or position
  // unless chosen.
  Editar(t, primero, [&](TEditorPersonal& e) {
    EXPECT_EQ(e.Texto("S_EMPRESA"), "TRANSPORTES");
    // Opening and filling the editor must not count as a change; Accept waits for the first edit.
    EXPECT_FALSE(e.AceptarHabilitado());
    e.FijarTexto("TELEFONO", "600");
    EXPECT_TRUE(e.Aceptar());
  });
  const int segundo = Anadir(t, [&](TEditorPersonal& e) { e.FijarTexto("CONDUCTOR", "LUIS"); });
  // The fields have to be null, neither zero nor the values of the person edited just before on
  // the same cursor.
  EXPECT_TRUE(EsNulo("Conductores", segundo, "EMPRESA"));
  EXPECT_TRUE(EsNulo("Conductores", segundo, "CARGO"));
  EXPECT_TRUE(EsNulo("Conductores", segundo, "S_EMPRESA"));
}

TEST_F(PersonalTest, EmploymentAndLicenceRulesInTheEditor) {
  const int persona = Insertar("Conductores", {{"CONDUCTOR", "PEPE"},
                                               {"ESTADO_PERSONA", "0"},
                                               {"TIPO_CONTRATO", false},
                                               {"FECHA_ALTA", Dia(2024, 1, 1)},
                                               {"DURACION_CONTRATO", 3},
                                               {"FECHA_EXP", Dia(2015, 5, 10)},
                                               {"CADUCA_PER_CON", Dia(2030, 1, 1)},
                                               {"VALIDEZ", 10}});
  engine::TEngineTable& t = Tabla("Conductores");
  Editar(t, persona, [&](TEditorPersonal& e) {
    EXPECT_FALSE(e.AceptarHabilitado());  // nothing changed
    EXPECT_TRUE(e.DuracionVisible());
    // A temporary contract with a past leaving date: the state stays.
    e.FijarFechaBaja("01/01/2026");
    EXPECT_EQ(e.IndiceSituacion(), 0);
    // The duration gives the contract end.
    e.FijarDuracion("6");
    // Six months from the start date, 1 January 2024, by the 182-day result checked above. It
    // replaces the leaving date typed before.
    EXPECT_EQ(calc::Fecha(t.FieldByName("FECHA_BAJA")), QDate(2024, 7, 1));
    // Temporal -> Indefinido -> Temporal restores the duration.
    e.ElegirTipoContrato(true);
    // The field is emptied while the contract is permanent, so the 6 that comes back must be
    // remembered by the editor, not read from the record.
    EXPECT_TRUE(t.FieldByName("DURACION_CONTRATO").IsNull());
    EXPECT_FALSE(e.DuracionVisible());
    e.ElegirTipoContrato(false);
    EXPECT_EQ(t.FieldByName("DURACION_CONTRATO").AsInteger(), 6);
    // Permanent contract: leaving today -> Baja Empresa, tomorrow -> En Activo.
    e.ElegirTipoContrato(true);
    // The dates are built from the fixture's current day, because the rule compares the leaving
    // date with today.
    e.FijarFechaBaja(hoy_.toString("dd/MM/yyyy"));
    EXPECT_EQ(e.IndiceSituacion(), 2);
    // The state index, its text and the stored code have to move together, so each of the three is
    // checked.
    EXPECT_EQ(calc::Texto(t.FieldByName("SITUACION")), "Baja Empresa");
    e.FijarFechaBaja(hoy_.addDays(1).toString("dd/MM/yyyy"));
    EXPECT_EQ(e.IndiceSituacion(), 0);
    EXPECT_EQ(calc::Texto(t.FieldByName("ESTADO_PERSONA")), "0");
    // An expiry already filled is never recomputed.
    e.FijarTexto("VALIDEZ", "5");
    // Leaving the validity field is the moment when the expiry is worked out.
    e.SalirValidez();
    EXPECT_EQ(calc::Fecha(t.FieldByName("CADUCA_PER_CON")), QDate(2030, 1, 1));
    e.FijarTexto("CADUCA_PER_CON", "");
    e.FijarTexto("VALIDEZ", "10");
    e.SalirValidez();
    // With the expiry emptied and no renewal date, ten years count from the issue date, 10 May
    // 2015.
    EXPECT_EQ(calc::Fecha(t.FieldByName("CADUCA_PER_CON")), QDate(2025, 5, 9));
    EXPECT_TRUE(e.PermisoHabilitado() == false);  // no licence classes yet
    e.FijarTexto("PER_CONDUCIR", "b");
    EXPECT_TRUE(e.PermisoHabilitado());
    EXPECT_TRUE(e.AceptarHabilitado());
    EXPECT_TRUE(e.Aceptar());
  });
  // The last leaving date was tomorrow, so the person is saved as active.
  EXPECT_EQ(Textos("Conductores", "ESTADO_PERSONA", "Where Codigo = " + std::to_string(persona)),
            std::vector<std::string>{"0"});
  EXPECT_EQ(Textos("Conductores", "PER_CONDUCIR", "Where Codigo = " + std::to_string(persona)),
            std::vector<std::string>{"B"});
}

TEST_F(PersonalTest, TwoWorkstationsAddingAtOnceEachGetTheirOwnCode) {
  // A margin of 30 days on both workstations makes an expiry ten days ahead due for a notice, so
  // accepting writes one for each person.
  estado().Config.Dias_Per_Con = 30;
  estado2().Config.Dias_Per_Con = 30;
  engine::TEngineTable& t1 = Tabla("Conductores");
  calc::TTabla t2(ctx2(), calc::TBase::Principal, "Conductores");
  estado().ModoEdicion = 1;
  estado2().ModoEdicion = 1;
  TEditorPersonal e1(ctx(), t1);
  TEditorPersonal e2(ctx2(), t2.t());
  // Both editors are open before either one posts, so neither can know which code the other will
  // take.
  e1.Mostrar();
  e2.Mostrar();
  const QString caduca = hoy_.addDays(10).toString("dd/MM/yyyy");
  for (auto [e, nombre] : {std::pair{&e1, "UNO"}, std::pair{&e2, "DOS"}}) {
    e->FijarTexto("CONDUCTOR", nombre);
    e->FijarTexto("PER_CONDUCIR", "B");
    e->FijarTexto("FECHA_RENOV", "01/01/2016");
    e->FijarTexto("VALIDEZ", "10");
    e->FijarTexto("CADUCA_PER_CON", caduca);
  }
  ASSERT_TRUE(e2.Aceptar());  // the second workstation posts first
  ASSERT_TRUE(e1.Aceptar());
  const int uno = t1.FieldByName("CODIGO").AsInteger();
  const int dos = t2->FieldByName("CODIGO").AsInteger();
  // The code reported to each workstation must be that of its own row, even though the other one
  // posted in between.
  EXPECT_NE(uno, dos);
  EXPECT_EQ(estado().CodigoPersonaActual, uno);
  EXPECT_EQ(estado2().CodigoPersonaActual, dos);
  // Each person's licence notice carries that person's name.
  EXPECT_EQ(Textos("CaducaPerCon", "CONDUCTOR", "Where Cod_Conductor = " + std::to_string(uno)),
            std::vector<std::string>{"UNO"});
  EXPECT_EQ(Textos("CaducaPerCon", "CONDUCTOR", "Where Cod_Conductor = " + std::to_string(dos)),
            std::vector<std::string>{"DOS"});
}

TEST_F(PersonalTest, DeletingAPersonRemovesNoticesAndProtectiveEquipmentOnly) {
  const int persona = Insertar("Conductores", {{"CONDUCTOR", "BORRAR"}});
  const int otro = Insertar("Conductores", {{"CONDUCTOR", "QUEDA"}});
  // The same seven tables are listed again in the checks below; a new notice table has to go into
  // both lists.
  for (const char* aviso : {"CaducaPerCon", "CaducaTarCon", "CaducaDesTar", "CaducaPuntosCon", "CaducaCap",
                            "CaducaContratoPer", "CaducaAdr"}) {
    Insertar(aviso, {{"COD_CONDUCTOR", persona}});
    // Rows of a second person show that the deletion filters by person and does not empty the
    // tables.
    Insertar(aviso, {{"COD_CONDUCTOR", otro}});
  }
  Insertar("DatosEpi", {{"PERSONAL", persona}});
  Insertar("DatosEpi", {{"PERSONAL", otro}});
  Insertar("CaducaEpi", {{"COD_PERSONAL", persona}});
  // Worked hours and history are records of what happened and must outlive the person.
  Insertar("HorasRepAver", {{"OPERARIO", persona}});
  Insertar("HistoConductores", {{"COD_CONDUCTOR", persona}});
  // Answering 0 confirms the deletion. The object must be alive while the editor asks.
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  EXPECT_TRUE(EliminarPersona(persona));
  // One question covers the person and the dependent rows together.
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeBorrarConductor());
  EXPECT_TRUE(estado().DialogoAceptado);
  for (const char* aviso : {"CaducaPerCon", "CaducaTarCon", "CaducaDesTar", "CaducaPuntosCon", "CaducaCap",
                            "CaducaContratoPer", "CaducaAdr"}) {
    SCOPED_TRACE(aviso);
    EXPECT_EQ(Contar(aviso, "Where Cod_Conductor = " + std::to_string(persona)), 0);
    EXPECT_EQ(Contar(aviso, "Where Cod_Conductor = " + std::to_string(otro)), 1);
  }
  EXPECT_EQ(Contar("DatosEpi", "Where Personal = " + std::to_string(persona)), 0);
  // The row left is the other person's.
  EXPECT_EQ(Contar("DatosEpi"), 1);
  EXPECT_EQ(Contar("CaducaEpi"), 0);
  EXPECT_EQ(Contar("HorasRepAver"), 1);
  EXPECT_EQ(Contar("HistoConductores"), 1);
  EXPECT_EQ(Contar("Conductores", "Where Codigo = " + std::to_string(persona)), 0);
  EXPECT_EQ(Contar("Conductores", "Where Codigo = " + std::to_string(otro)), 1);
}

TEST_F(PersonalTest, ADeletionBlockedByAnotherWorkstationDeletesNothing) {
  const int persona = Insertar("Conductores", {{"CONDUCTOR", "BLOQUEADO"}});
  Insertar("CaducaPerCon", {{"COD_CONDUCTOR", persona}});
  Insertar("DatosEpi", {{"PERSONAL", persona}});
  calc::TTabla ajena(ctx2(), calc::TBase::Principal, "Conductores");
  ASSERT_TRUE(ajena->Locate("CODIGO", persona));
  // Editing from the second context holds the person's record, and it stays held until Cancel.
  ajena->Edit();
  // The question is answered as in the successful deletion, so the refusal can only come from the
  // held record.
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  EXPECT_FALSE(EliminarPersona(persona));
  ajena->Cancel();
  // The notice and the equipment row must survive with the person: a refused deletion may not
  // leave a record stripped of its dependent rows.
  EXPECT_EQ(Contar("CaducaPerCon"), 1);
  EXPECT_EQ(Contar("DatosEpi"), 1);
  EXPECT_EQ(Contar("Conductores", "Where Codigo = " + std::to_string(persona)), 1);
}

}  // namespace
}  // namespace catalogos::testing
