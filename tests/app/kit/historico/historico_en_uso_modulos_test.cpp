// Every module's move to history and deletion from it while a second
// workstation holds a row of one record (a line where the record has
// lines): the held record stays whole where it was, the other goes, no
// engine error escapes and the run ends with the message that counts it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/breakdowns/historico_averias.h"
#include "app/calc/historico.h"
#include "app/equipment/historico_averias_equi.h"
#include "app/equipment/pagina_histo_aver_equi.h"
#include "app/fuel/historico_combus.h"
#include "app/incidents/historico_incidencias.h"
#include "app/lists/estado_pagina.h"
#include "app/maintenance/historico_mantto.h"
#include "app/maintenance/tipo_mantto.h"
#include "app/ppe/editor_epi.h"
#include "app/ppe/historico_epi.h"
#include "app/ppe/pasa_histo_epi.h"
#include "app/purchasing/historico_pedidos.h"
#include "app/routes/historico_rutas.h"
#include "app/tyres/historico_ruedas.h"
#include "app/warehouse/historico_devoluciones.h"
#include "app/warehouse/historico_movimientos.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace kit::testing {
namespace {

using calc::testing::TFila;

// Runs the same two checks over a table of module histories, one for the move and one for the
// deletion. Each check makes two records, has ctx2() keep a row of the first one in edit, runs the
// module's own call on ctx(), and then compares row counts and the messages shown. The table
// supplies each module's calls as lambdas, so the test bodies know nothing of the modules. Order
// matters throughout: index 0 is the held record and index 1 the free one, in the live codes and
// in the history codes alike.
enum class TDueno { Vehiculo, Equipo, Persona, Ninguno };

// A module's history: its set, what its records need to be moved, its
// move and deletion of everything the test made.
struct TCaso {
  // Becomes the test's name suffix with its spaces turned into underscores, so it must be unique
  // and otherwise hold just letters and digits.
  const char* nombre;
  // A function rather than a reference, so the set is looked up when a test asks for it and not
  // while the table is being built.
  std::function<const calc::TConjuntoHistorico&()> conjunto;
  TDueno dueno;
  // Column values the record needs besides its owner, such as ESTADO_AVER = 1 for the breakdowns;
  // empty where the owner is enough.
  TFila campos;
  // Gets the owner's code (0 for Ninguno) and the two live codes, the held one first; a case names
  // just the arguments it uses.
  std::function<void(const calc::CalcContext&, int dueno, const std::vector<int>& registros)> pasar;
  // Gets the two history codes, the held one first; cases that delete by filter or through a page
  // ignore them.
  std::function<void(const calc::CalcContext&, const std::vector<int>& histo)> borrar;
};

kit::TCriteriosHisto ElSeleccionado() {
  kit::TCriteriosHisto c;
  c.Seleccion = 0;
  return c;
}

// Keeps the pointer and not a copy of the text, so pass a string literal. The lambda's explicit
// return type matters: without it the set would be returned by value and the std::function's
// reference would dangle.
std::function<const calc::TConjuntoHistorico&()> Conjunto(const char* nombre) {
  return [nombre]() -> const calc::TConjuntoHistorico& { return calc::ConjuntoHistorico(nombre); };
}

const std::vector<TCaso>& Casos() {
  // Static, so the references to a case that the tests keep stay valid for the whole run.
  static const std::vector<TCaso> casos = {
      {"averias",
       Conjunto("Averias"),
       TDueno::Vehiculo,
       {{"ESTADO_AVER", engine::TValue(1)}},
       [](auto& ctx, int v, auto&) { averias::PasarAveriasHistorico(ctx, v, ElSeleccionado()); },
       [](auto& ctx, auto&) { averias::BorrarHistoAverias(ctx, ""); }},
      {"accidentes",
       Conjunto("Accidentes"),
       TDueno::Vehiculo,
       {},
       [](auto& ctx, int v, auto&) { incidencias::PasarAccidentesHistorico(ctx, v, ElSeleccionado()); },
       [](auto& ctx, auto&) { incidencias::BorrarHistoAccidentes(ctx, ""); }},
      {"multas",
       Conjunto("Multas"),
       TDueno::Vehiculo,
       {},
       [](auto& ctx, int v, auto&) { incidencias::PasarMultasHistorico(ctx, v, ElSeleccionado()); },
       [](auto& ctx, auto&) { incidencias::BorrarHistoMultas(ctx, ""); }},
      {"ruedas",
       Conjunto("Ruedas"),
       TDueno::Vehiculo,
       {},
       [](auto& ctx, int v, auto&) { ruedas::PasarRuedasHistorico(ctx, v, ElSeleccionado()); },
       [](auto& ctx, auto&) { ruedas::BorrarHistoRuedas(ctx, ""); }},
      {"mantenimiento",
       Conjunto("Mantenimiento"),
       TDueno::Vehiculo,
       {},
       [](auto& ctx, int v, auto&) { mantto::PasarDatosHistorico(ctx, v, ElSeleccionado()); },
       [](auto& ctx, auto&) { mantto::BorrarHistoMantto(ctx, ""); }},
      {"mantenimiento de equipos",
       Conjunto("ManttoEquipos"),
       TDueno::Equipo,
       {},
       [](auto& ctx, int e, auto&) {
         mantto::PasarDatosHistorico(ctx, mantto::TipoManttoEquipo(), e, ElSeleccionado());
       },
       [](auto& ctx, auto&) { mantto::BorrarHistoMantto(ctx, mantto::TipoManttoEquipo(), ""); }},
      {"averias de equipos",
       []() -> const calc::TConjuntoHistorico& { return equipos::ConjuntoAveriasEqui(); },
       TDueno::Equipo,
       {{"ESTADO_AVER", engine::TValue(1)}},
       [](auto& ctx, int e, auto&) {
         equipos::TCriteriosAveriasEqui c;
         c.Alcance = equipos::TAlcanceAveriasEqui::Equipo;
         c.Equipo = e;
         equipos::PasarAveriasEquiAHistorico(ctx, c, {}, nullptr);
       },
       [](auto& ctx, auto&) {
         app::lists::TPageState estado("FormHistoAverEqui");
         equipos::TPaginaHistoAverEqui pagina(ctx, estado, ctx.estado->RutaConfigIni());
         pagina.Mostrar();
         // The callback accepts and leaves the filter as it receives it, so both history rows are
         // in reach of the deletion.
         pagina.EliminarTodos([](equipos::TFiltroHistoAverEqui&) { return true; });
       }},
      {"combustible",
       Conjunto("Combustible"),
       TDueno::Vehiculo,
       {},
       [](auto& ctx, int v, auto&) { fuel::PasarCombusAHistorico(ctx, v, {}, {}); },
       [](auto& ctx, auto&) { fuel::BorrarHistoCombus(ctx, ""); }},
      {"hojas de ruta",
       Conjunto("HojasRuta"),
       TDueno::Vehiculo,
       {},
       [](auto& ctx, int v, auto&) {
         routes::TCriteriosPasoRutas c;
         c.vehiculo = v;
         routes::PasarRutasAHistorico(ctx, c);
       },
       [](auto& ctx, auto& histo) {
         // One call per code, with the held record first: an error escaping that call would end
         // the loop and leave the second record undeleted. Just one of the two calls meets the
         // lock, so the expected count is still 1.
         for (int h : histo) routes::BorrarHistoRuta(ctx, h);
       }},
      {"equipos de proteccion",
       []() -> const calc::TConjuntoHistorico& { return ppe::ConjuntoHistoricoEpi(); },
       TDueno::Persona,
       {},
       [](auto& ctx, int persona, auto&) {
         ppe::TPasaHistoEpi paso(ctx);
         paso.Criterios.persona = persona;
         paso.Criterios.conductor_sele = true;
         paso.Mover();
       },
       [](auto& ctx, auto&) {
         // The screen deletes its current line: the last first.
         ppe::THistoEpi pagina(ctx, ctx.estado->RutaConfigIni());
         pagina.Mostrar();
         // Going down from the last row keeps the remaining indexes valid whether or not a row
         // goes: with two rows it asks for 1, then 0. Going up, removing row 0 would leave index 1
         // past the end.
         for (int fila = static_cast<int>(pagina.Filas().size()) - 1; fila >= 0; --fila)
           pagina.Eliminar(fila);
       }},
      {"salidas de repuestos",
       Conjunto("SalidaRep"),
       TDueno::Ninguno,
       {},
       [](auto& ctx, int, auto&) { warehouse::PasarSalidasHistorico(ctx, {}); },
       [](auto& ctx, auto& histo) { warehouse::BorrarHistoListados(ctx, "SalidaRep", histo, {}); }},
      {"entradas de repuestos",
       Conjunto("EntraRep"),
       TDueno::Ninguno,
       {},
       [](auto& ctx, int, auto&) { warehouse::PasarEntradasHistorico(ctx, {}); },
       [](auto& ctx, auto& histo) { warehouse::BorrarHistoListados(ctx, "EntraRep", histo, {}); }},
      {"devoluciones",
       Conjunto("DevolucionesRep"),
       TDueno::Ninguno,
       {{"ESTADO", engine::TValue("Abonado")}},
       [](auto& ctx, int, auto& registros) {
         // The code passed is the held record's, yet the test expects this single call to move the
         // second record too.
         warehouse::PasarDevolucionesHistorico(ctx, {}, registros.front(), false);
       },
       [](auto& ctx, auto& histo) { warehouse::BorrarHistoDevoluciones(ctx, histo); }},
      {"otras devoluciones",
       Conjunto("OtrasDevoRep"),
       TDueno::Ninguno,
       {{"ESTADO", engine::TValue("Abonado")}},
       [](auto& ctx, int, auto& registros) {
         warehouse::PasarOtrasDevoHistorico(ctx, {}, registros.front(), false);
       },
       [](auto& ctx, auto& histo) {
         for (int h : histo) warehouse::BorrarHistoOtrasDevo(ctx, h);
       }},
      {"pedidos",
       Conjunto("PedidoRep"),
       TDueno::Ninguno,
       {{"ESTADO", engine::TValue("C")}},
       [](auto& ctx, int, auto&) { purchasing::PasarPedidosAHistorico(ctx, {}); },
       [](auto& ctx, auto&) { purchasing::BorrarPedidosHistorico(ctx, {}); }},
  };
  return casos;
}

// The parameter is an index into Casos(), not the case itself. Each test gets one vehicle, one
// machine and one person, whichever owner its case uses.
class HistoricoEnUsoTest : public calc::testing::CalcTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    // Rights are granted up front so that a record left behind is down to the lock and not to a
    // missing permission.
    estado().Derechos.fCrear = estado().Derechos.fModificar = estado().Derechos.fEliminar = true;
    vehiculo_ = Insertar("Matriculas", {{"MATRICULA", engine::TValue("1234-ABC")}});
    equipo_ = Insertar("Equipos1", {{"MATRI_EQUI", engine::TValue("E-0001")}});
    persona_ = Insertar("Conductores",
                        {{"CONDUCTOR", engine::TValue("ANA")}, {"ESTADO_PERSONA", engine::TValue("0")}});
  }

  int Dueno(const TCaso& caso) const {
    switch (caso.dueno) {
      case TDueno::Vehiculo:
        return vehiculo_;
      case TDueno::Equipo:
        return equipo_;
      case TDueno::Persona:
        return persona_;
      case TDueno::Ninguno:
        return 0;
    }
    // No enumerator gets here; it gives the function a return value on the path after the switch.
    return 0;
  }

  // Two records of the case, each with one row in every line table.
  std::vector<int> Registros(const TCaso& caso) {
    const calc::TConjuntoHistorico& c = caso.conjunto();
    std::vector<int> registros;
    for (int i = 0; i < 2; ++i) {
      // A fresh copy for each record, since the owner's column is appended to it below.
      TFila campos = caso.campos;
      if (!c.campo_maestro.empty()) campos.push_back({c.campo_maestro, engine::TValue(Dueno(caso))});
      const int r = Insertar(c.tabla, campos);
      for (const calc::THijoHistorico& h : c.hijos) {
        TFila linea = {{h.enlace, engine::TValue(r)}};
        // A line table may carry the owner's column as well as the link to its record, and then
        // both are filled in.
        if (!h.campo_maestro.empty()) linea.push_back({h.campo_maestro, engine::TValue(Dueno(caso))});
        Insertar(h.tabla, linea);
      }
      registros.push_back(r);
    }
    return registros;
  }

  // The row a second workstation holds: the record's first line, or the
  // record itself where it has none.
  struct TRetenida {
    std::string tabla, campo;
    int valor;
  };
  // `registro` is the row's own code and `enlace` the value its lines carry; they can differ in
  // the history. Just the first line table is held, so the record's own row and further line
  // tables stay free, and a move that took those before meeting the lock would show in Filas.
  static TRetenida Retenida(const calc::TConjuntoHistorico& c, bool historia, int registro, int enlace) {
    if (c.hijos.empty()) return {historia ? c.histo : c.tabla, "CODIGO", registro};
    const calc::THijoHistorico& h = c.hijos.front();
    return {historia ? h.histo : h.tabla, h.enlace, enlace};
  }

  // Rows of the record: itself and its lines (one each).
  int Filas(const calc::TConjuntoHistorico& c, bool historia, int registro, int enlace) {
    // A whole record counts 1 plus its number of line tables: with two of them, 3. A lower count
    // means it was split.
    int n = Contar(historia ? c.histo : c.tabla, " Where Codigo = " + std::to_string(registro));
    for (const calc::THijoHistorico& h : c.hijos)
      n += Contar(historia ? h.histo : h.tabla, " Where " + h.enlace + " = " + std::to_string(enlace));
    return n;
  }

  // Runs `paso` while ctx2 edits the held row; the messages shown.
  QStringList Retener(const TRetenida& r, const std::function<void()>& paso) {
    // Must exist before the step runs, so that its dialogs are answered with 0 and recorded
    // instead of waiting for a user.
    common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
    calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, r.tabla);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(bloqueo->Locate(r.campo, engine::TValue(r.valor))) << r.tabla;
    // The row stays held from here until Cancel, which spans the whole step.
    bloqueo->Edit();
    try {
      paso();
    } catch (const std::exception& e) {
      // An escaped error becomes a test failure here, so the lock is still released and the
      // caller's counts still run.
      ADD_FAILURE() << "escaped: " << e.what();
    }
    // Releases the row without writing anything, before the caller counts.
    bloqueo->Cancel();
    QStringList textos;
    for (const common::TDialogoMostrado& d : respuestas.Mostrados()) textos << d.texto;
    return textos;
  }

  int vehiculo_ = 0, equipo_ = 0, persona_ = 0;
};

// Compared as whole text, so the count of 1 is checked along with the wording.
const QString kNoPasados =
    QString::fromUtf8("1 registros no se han podido pasar al Histórico: están en uso en otro puesto.");
const QString kNoEliminados =
    QString::fromUtf8("1 registros no se han podido eliminar: están en uso en otro puesto.");

TEST_P(HistoricoEnUsoTest, ElPasoAlHistoricoDejaEnteroElRegistroRetenidoYPasaLosDemas) {
  const TCaso& caso = Casos()[GetParam()];
  const calc::TConjuntoHistorico& c = caso.conjunto();
  const std::vector<int> r = Registros(caso);
  // Live lines link by the record's own code, hence r[0] twice.
  const int filas = Filas(c, false, r[0], r[0]);
  // Stops the test if the set-up is incomplete, since an unchanged count would then prove little.
  ASSERT_EQ(filas, 1 + static_cast<int>(c.hijos.size()));
  const QStringList avisos =
      Retener(Retenida(c, false, r[0], r[0]), [&] { caso.pasar(ctx(), Dueno(caso), r); });
  EXPECT_EQ(Filas(c, false, r[0], r[0]), filas);
  EXPECT_EQ(Filas(c, false, r[1], r[1]), 0);
  // Just the free record may reach the history; a copy of the held one would make this 2.
  EXPECT_EQ(Contar(c.histo), 1);
  // The message must appear exactly once; other messages are tolerated and listed on failure.
  EXPECT_EQ(avisos.count(kNoPasados), 1) << avisos.join(" | ").toStdString();
}

TEST_P(HistoricoEnUsoTest, LaEliminacionDelHistoricoDejaEnteroElRegistroRetenidoYBorraLosDemas) {
  const TCaso& caso = Casos()[GetParam()];
  const calc::TConjuntoHistorico& c = caso.conjunto();
  const std::vector<int> r = Registros(caso);
  // Set-up moves go straight through THistoryMover, with nothing held yet. Two calls, one per
  // record, make the history rows follow the order of r, so histo[i] pairs with r[i].
  calc::THistoryMover(ctx(), c).MoverAHistorico(" Where Codigo = " + std::to_string(r[0]));
  calc::THistoryMover(ctx(), c).MoverAHistorico(" Where Codigo = " + std::to_string(r[1]));
  // The history rows in the order they were made, and the code their
  // lines keep (the former code, or the history row's own).
  std::vector<int> histo;
  for (const std::string& t : Textos(c.histo, "CODIGO")) histo.push_back(std::stoi(t));
  ASSERT_EQ(histo.size(), 2u);
  // With live codes {5, 6} and history codes {1, 2}, the first record's lines are found by 5 when
  // the set has a clave_histo, and by 1 when it has none.
  const auto enlace = [&](std::size_t i) { return c.clave_histo.empty() ? histo[i] : r[i]; };
  const int filas = Filas(c, true, histo[0], enlace(0));
  ASSERT_EQ(filas, 1 + static_cast<int>(c.hijos.size()));
  const QStringList avisos =
      Retener(Retenida(c, true, histo[0], enlace(0)), [&] { caso.borrar(ctx(), histo); });
  EXPECT_EQ(Filas(c, true, histo[0], enlace(0)), filas);
  EXPECT_EQ(Filas(c, true, histo[1], enlace(1)), 0);
  EXPECT_EQ(avisos.count(kNoEliminados), 1) << avisos.join(" | ").toStdString();
}

// The range's end is excluded, so it covers each index of the table, and a case added there gets
// both tests without further changes.
INSTANTIATE_TEST_SUITE_P(Modulos, HistoricoEnUsoTest, ::testing::Range<std::size_t>(0, Casos().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                           std::string nombre = Casos()[i.param].nombre;
                           for (char& ch : nombre)
                             if (ch == ' ') ch = '_';
                           return nombre;
                         });

}  // namespace
}  // namespace kit::testing
