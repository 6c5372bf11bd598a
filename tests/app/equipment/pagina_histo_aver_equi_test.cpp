// The equipment breakdown history: the archived machine and its archived
// breakdowns with their total, groups and amounts; the return of a
// breakdown under a new code with its lines and groups; the deletions of
// a breakdown with its lines and groups, of a machine's and of all.
#include "app/equipment/pagina_histo_aver_equi.h"
#include "app/calc/calc_datos.h"
#include "app/equipment/eliminar_equipo_archivado.h"
#include "app/lists/linea_vehiculo.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/equipment/averias_equi_fixture.h"

namespace equipos::testing {
namespace {

class PaginaHistoAverEquiTest : public AveriasEquiTest {
 protected:
  void SetUp() override {
    AveriasEquiTest::SetUp();
    ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
    // An archived vehicle breakdown's group under B1's number.
    Insertar("HistoGrupAverReali", {{"COD_AVERIA", engine::TValue(b1_)}, {"MATRICULA", engine::TValue(7)},
                                    {"GRUPO_AVERIA", engine::TValue(motor_)}});
    estado().Derechos.fEliminar = true;
  }
  std::string A(int averia) const { return " Where Cod_Averia = " + std::to_string(averia); }
  int LineasHisto(int averia) {
    return Contar("HistoHorAverEqui", A(averia)) + Contar("HistoRepuAverEqui", A(averia)) +
           Contar("HistoRepExtEqui", A(averia)) + Contar("HistoGrupAverReali", A(averia) + " and Cod_Equipo > 0");
  }
  app::lists::TPageState estado_histo_{"FormHistoAverEqui"};
};

TEST_F(PaginaHistoAverEquiTest, MuestraLaAveriaArchivadaConSuTotalYSusImportes) {
  TPaginaHistoAverEqui p(ctx(), estado_histo_, ini_);
  p.Mostrar();
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaHistoAverEqui);
  ASSERT_EQ(p.Equipos().size(), 1u);
  EXPECT_EQ(p.Equipo(), e1_);
  ASSERT_EQ(p.Averias().size(), 1u);
  EXPECT_EQ(p.Averias()[0].CodAveria, b1_);
  EXPECT_EQ(estado_histo_.Texto("LblImporteTotal"), QStringLiteral("Total Averías: 278,30 "));
  EXPECT_EQ(estado_histo_.Texto("LblTotalMob"), "72,60");
  EXPECT_EQ(p.Grupos(), QStringList{"MOTOR"});
  {
    // "Ver Documento 2" naming a file that is not there: said, nothing opened.
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Update HistoAverEqui Set Reverso = 'C:/no/existe.pdf'"});
    q.Ejecutar();
    p.Refrescar();
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(p.DocumentoEscaneado(false), QString());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No encuentro el fichero"));
  }

  TFiltroHistoAverEqui f;
  f.Grupo = frenos_;
  p.Filtrar(f);
  EXPECT_TRUE(p.Averias().empty());
  EXPECT_EQ(estado_histo_.Texto("LblImporteTotal"), QString());
  EXPECT_TRUE(estado_histo_.AccionHabilitada("AccionEliminarFiltroHistoAver"));
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("HistoAverEqui", "CodGrupo", ""), QString::number(frenos_));
  p.EliminarFiltro();
  EXPECT_EQ(p.Averias().size(), 1u);
  // The dialog accepted with nothing chosen: every archived breakdown of the
  // machine, "0" and empty texts saved.
  p.Filtrar(f);
  p.Filtrar(TFiltroHistoAverEqui{});
  EXPECT_EQ(p.Averias().size(), 1u);
  const platform::TIniFile ini(ini_);
  EXPECT_EQ(ini.ReadString("HistoAverEqui", "CodGrupo", ""), "0");
  EXPECT_EQ(ini.ReadString("HistoAverEqui", "CodTaller", ""), "0");
  EXPECT_EQ(ini.ReadString("HistoAverEqui", "FechaDel", "x"), QString());
  EXPECT_EQ(ini.ReadString("HistoAverEqui", "FechaAl", "x"), QString());
}

TEST_F(PaginaHistoAverEquiTest, RestaurarLaAveriaSeleccionadaLaDevuelveConSusLineasYGrupos) {
  common::TRespuestasSimuladas respuestas;
  TPaginaHistoAverEqui p(ctx(), estado_histo_, ini_);
  p.Mostrar();
  respuestas.EnCola({0});
  EXPECT_EQ(p.Restaurar(TAlcanceAveriasEqui::Averia, {}), 1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, common::MensajeRetornaHisto());
  EXPECT_EQ(Contar("HistoAverEqui"), 0);
  EXPECT_EQ(LineasHisto(b1_), 0);
  EXPECT_EQ(Contar("HistoEquipos", " Where Cod_Equi = " + Cod(e1_)), 1);
  // Back under the code its post gave, closed, with its lines and group.
  const std::vector<std::string> codigos =
      Textos("AveriasEqui", "CODIGO", " Where Cod_Equipo = " + Cod(e1_) + " and Estado_Aver = 1");
  ASSERT_EQ(codigos.size(), 1u);
  const std::string n = codigos[0];
  EXPECT_NE(n, Cod(b1_));
  EXPECT_EQ(Contar("HorRepAverEqui", " Where Cod_Averia = " + n) + Contar("RepuAveriasEqui", " Where Cod_Averia = " + n) +
                Contar("RepExternaEqui", " Where Cod_Averia = " + n) +
                Contar("GrupoAveriaRealizada", " Where Cod_Averia = " + n + " and Cod_Equipo = " + Cod(e1_)),
            4);
  // The archived vehicle group under the old number stays archived.
  EXPECT_EQ(Contar("HistoGrupAverReali", A(b1_) + " and Matricula = 7"), 1);

  // Nothing left to return.
  EXPECT_EQ(p.Restaurar(TAlcanceAveriasEqui::Todos, {}), -1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, QStringLiteral("No hay datos para pasar retornar a la Bd Original"));
}

TEST_F(PaginaHistoAverEquiTest, EliminarRegistroSeleccionadoBorraSusLineasYGrupos) {
  common::TRespuestasSimuladas respuestas;
  TPaginaHistoAverEqui p(ctx(), estado_histo_, ini_);
  p.Mostrar();
  respuestas.EnCola({1});  // No
  EXPECT_FALSE(p.EliminarRegistro());
  EXPECT_EQ(LineasHisto(b1_), 4);
  respuestas.EnCola({0});
  EXPECT_TRUE(p.EliminarRegistro());
  EXPECT_EQ(Contar("HistoAverEqui"), 0);
  EXPECT_EQ(LineasHisto(b1_), 0);
  EXPECT_EQ(Contar("HistoGrupAverReali", A(b1_) + " and Matricula = 7"), 1);
  EXPECT_FALSE(p.EliminarRegistro());
  EXPECT_EQ(respuestas.Mostrados().back().titulo, QStringLiteral("Error al eliminar Registro."));
}

TEST_F(PaginaHistoAverEquiTest, EliminarLosDelEquipoYTodosPidenDerechoYRespetanElFiltro) {
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  TPaginaHistoAverEqui p(ctx(), estado_histo_, ini_);
  p.Mostrar();
  const TPedirFiltroHistoAverEqui aceptar = [](TFiltroHistoAverEqui&) { return true; };
  estado().Derechos.fEliminar = false;
  EXPECT_EQ(p.EliminarRegistrosEquipo(aceptar), -1);
  EXPECT_EQ(p.EliminarTodos(aceptar), -1);
  estado().Derechos.fEliminar = true;
  TFiltroHistoAverEqui f;
  f.Hasta = QDate(2025, 3, 2);  // before B1's entry
  p.Filtrar(f);
  EXPECT_EQ(p.EliminarRegistrosEquipo(aceptar), -1);  // nothing listed
  p.EliminarFiltro();
  EXPECT_EQ(p.EliminarTodos(aceptar), 1);
  EXPECT_EQ(Contar("HistoAverEqui"), 0);
  EXPECT_EQ(LineasHisto(b1_), 0);
  EXPECT_EQ(Contar("HistoEquipos"), 1);  // the archived machine stays
  EXPECT_EQ(p.EliminarTodos(aceptar), -1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, QStringLiteral("La base de datos de Histórico de Averías está vacía."));
}

// A breakdown whose line another workstation holds stays whole; the others
// of the machine go, and the message says how many are in use.
TEST_F(PaginaHistoAverEquiTest, EliminarLosDelEquipoDejaEnteraLaAveriaBloqueadaEnOtroPuesto) {
  const int b3 = AveriaEqui(e1_, QDate(2025, 4, 1), QDate(2025, 4, 2), taller_, "TALLER NORTE", 0);
  LineasAveria(b3, e1_);
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  const int lineas_b1 = LineasHisto(b1_);
  ASSERT_GT(lineas_b1, 0);
  ASSERT_GT(LineasHisto(b3), 0);
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  TPaginaHistoAverEqui p(ctx(), estado_histo_, ini_);
  p.Mostrar();
  int borradas = -1;
  {
    calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, "HistoHorAverEqui");
    ASSERT_TRUE(bloqueo->Locate("COD_AVERIA", engine::TValue(b1_)));
    bloqueo->Edit();
    borradas = p.EliminarRegistrosEquipo([](TFiltroHistoAverEqui&) { return true; });
    bloqueo->Cancel();
  }
  EXPECT_EQ(borradas, 1);
  EXPECT_EQ(Contar("HistoAverEqui"), 1);
  EXPECT_EQ(LineasHisto(b1_), lineas_b1);
  EXPECT_EQ(LineasHisto(b3), 0);
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto,
            QString::fromUtf8("1 registros no se han podido eliminar: están en uso en otro puesto."));
}

// A title click orders either list by its index and keeps it for the next
// showing; "Horas" does not sort and keeps the order. The machines' rows
// carry their hours and carrier plate.
TEST_F(PaginaHistoAverEquiTest, LosTitulosOrdenanAmbasListasYElOrdenSeGuarda) {
  const auto ajustar = [&](const std::string& sql) {
    calc::TConsulta q(ctx(), calc::TBase::Principal, {sql});
    q.Ejecutar();
  };
  ajustar("Update HistoAverEqui Set Factura = 'M5'");
  ajustar("Update HistoEquipos Set S_Matri_Vehi = '1111-AAA', Horas_Trabajo = 1500");
  Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(99)}, {"MATRI_EQUI", engine::TValue("A-0000")},
                            {"S_MATRI_VEHI", engine::TValue("9999-ZZZ")}});
  const auto archivada = [&](const QDate& entrada, const QDate& salida, const char* taller, const char* factura) {
    return Insertar("HistoAverEqui", {{"COD_EQUIPO", engine::TValue(e1_)}, {"COD_AVERIA", engine::TValue(500)},
                                      {"FECHAINICIO", engine::TValue(calc::DiaMotor(entrada))},
                                      {"FECHAFIN", engine::TValue(calc::DiaMotor(salida))},
                                      {"S_TALLER", engine::TValue(taller)}, {"FACTURA", engine::TValue(factura)}});
  };
  const int x = archivada(QDate(2024, 1, 10), QDate(2025, 12, 1), "ALFA", "Z9");
  const int y = archivada(QDate(2025, 5, 1), QDate(2025, 5, 2), "ZETA", "A1");
  TPaginaHistoAverEqui p(ctx(), estado_histo_, ini_);
  p.Mostrar();
  ASSERT_EQ(p.Equipos().size(), 2u);
  EXPECT_EQ(p.Equipos()[0].Matricula, "A-0000");
  p.OrdenarEquipos("S_MATRI_VEHI");
  ASSERT_EQ(p.Equipos().size(), 2u);
  EXPECT_EQ(p.Equipos()[0].Equipo, e1_);
  EXPECT_EQ(p.Equipos()[0].MatriVehi, "1111-AAA");
  EXPECT_EQ(p.Equipos()[0].Horas, 1500.0);
  p.ElegirEquipo(e1_);
  EXPECT_EQ(estado_histo_.Texto("PnlInfo"), app::lists::LineaInfoEquipo("E-0001", p.Equipos()[0].CodEquipo, 1500));

  const int b1 = p.Averias().at(1).Codigo;
  const auto codigos = [&] {
    std::vector<int> v;
    for (const TFilaHistoAverEqui& f : p.Averias()) v.push_back(f.Codigo);
    return v;
  };
  EXPECT_EQ(codigos(), (std::vector<int>{x, b1, y}));
  const struct {
    const char* columna;
    std::vector<int> esperado;
  } casos[] = {{"FECHAFIN", {b1, y, x}}, {"HORAS", {b1, y, x}}, {"S_TALLER", {x, b1, y}},
               {"FACTURA", {y, b1, x}}, {"FECHAINICIO", {x, b1, y}}, {"FACTURA", {y, b1, x}}};
  for (const auto& c : casos) {
    p.OrdenarAverias(c.columna);
    EXPECT_EQ(codigos(), c.esperado) << c.columna;
  }
  EXPECT_EQ(p.Equipo(), e1_);
  TPaginaHistoAverEqui otra(ctx(), estado_histo_, ini_);
  otra.Mostrar();
  EXPECT_EQ(otra.Equipos()[0].Equipo, e1_);
  otra.ElegirEquipo(e1_);
  std::vector<int> v;
  for (const TFilaHistoAverEqui& f : otra.Averias()) v.push_back(f.Codigo);
  EXPECT_EQ(v, (std::vector<int>{y, b1, x}));
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("HistoAverEqui", "IndiceAver", ""), "Orden_Factura");
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("HistoAverEqui", "IndiceEquipo", ""), "Orden_MatriVehi");
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

class TProgresoPaginaHistoAverEqui final : public kit::IProgreso {
 public:
  void Abrir(kit::TTituloProgreso titulo) override {
    sucesos.push_back(titulo == kit::TTituloProgreso::Borrando       ? "abrir Borrando"
                      : titulo == kit::TTituloProgreso::Restaurando  ? "abrir Restaurando"
                      : titulo == kit::TTituloProgreso::Informe      ? "abrir Informe"
                      : titulo == kit::TTituloProgreso::Actualizando ? "abrir Actualizando"
                                                                     : "abrir otro");
  }
  void Avanzar() override { sucesos.push_back("paso"); }
  void Cerrar() override { sucesos.push_back("cerrar"); }
  std::vector<std::string> sucesos;
};

// The return and "Todos los Registros" run under their progress window,
// one step per archived machine (E-0001 with both breakdowns archived here);
// declined, none opens.
TEST_F(PaginaHistoAverEquiTest, DevolucionYBorradoDeTodosMuestranSuProgreso) {
  using Sucesos = std::vector<std::string>;
  common::TRespuestasSimuladas respuestas;
  Cambiar("AveriasEqui", b2_, {{"FECHAFIN", Dia(2025, 6, 4)}, {"ESTADO", engine::TValue(std::string("R"))},
                               {"ESTADO_AVER", engine::TValue(1)}});
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  TPaginaHistoAverEqui p(ctx(), estado_histo_, ini_);
  p.Mostrar();
  TProgresoPaginaHistoAverEqui progreso;
  respuestas.EnCola({1});  // No
  EXPECT_EQ(p.Restaurar(TAlcanceAveriasEqui::Todos, {}, &progreso), -1);
  const TPedirFiltroHistoAverEqui aceptar = [](TFiltroHistoAverEqui&) { return true; };
  EXPECT_EQ(p.EliminarTodos(aceptar, &progreso), -1);
  EXPECT_TRUE(progreso.sucesos.empty());
  respuestas.EnCola({0});
  EXPECT_EQ(p.Restaurar(TAlcanceAveriasEqui::Todos, {}, &progreso), 2);
  EXPECT_EQ(progreso.sucesos, (Sucesos{"abrir Restaurando", "paso", "cerrar"}));
  EXPECT_EQ(Contar("AveriasEqui"), 2);

  // Archived again, then every archived machine's breakdowns deleted.
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 2);
  p.Refrescar();
  progreso.sucesos.clear();
  respuestas.EnCola({0});
  EXPECT_EQ(p.EliminarTodos(aceptar, &progreso), 2);
  EXPECT_EQ(progreso.sucesos, (Sucesos{"abrir Borrando", "paso", "cerrar"}));
  EXPECT_EQ(Contar("HistoAverEqui"), 0);
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

// The multi-row deletions: the question, then the filter dialog; its
// criteria are the window's filter and choose what goes. "Todos los
// Registros" keeps to the company "CodEmpresa" of the settings.
class BorradoFiltradoHistoAverEquiTest : public PaginaHistoAverEquiTest {
 protected:
  // An archived machine of another company with one archived breakdown.
  int OtraArchivada(int empresa) {
    Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(77)}, {"MATRI_EQUI", engine::TValue("Z-0077")},
                              {"EMPRESA", engine::TValue(empresa)}});
    return Insertar("HistoAverEqui", {{"COD_EQUIPO", engine::TValue(77)}, {"COD_AVERIA", engine::TValue(900)},
                                      {"FECHAINICIO", engine::TValue(calc::DiaMotor(QDate(2025, 1, 7)))},
                                      {"TALLER", engine::TValue(taller_)}});
  }
};

TEST_F(BorradoFiltradoHistoAverEquiTest, ElDialogoDeFiltroEligeLoQueSeBorraYCancelarNoBorraNada) {
  const int otra = OtraArchivada(empresa_);
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });  // Sí
  TPaginaHistoAverEqui p(ctx(), estado_histo_, ini_);
  p.Mostrar();
  p.ElegirEquipo(e1_);
  int pedidos = 0;
  const auto cancelar = [&](TFiltroHistoAverEqui& c) {
    ++pedidos;
    c.Grupo = frenos_;  // changed, then cancelled
    return false;
  };
  EXPECT_EQ(p.EliminarRegistrosEquipo(cancelar), -1);
  EXPECT_EQ(p.EliminarTodos(cancelar), -1);
  EXPECT_EQ(pedidos, 2);
  EXPECT_EQ(p.Filtro().Grupo, 0);
  EXPECT_EQ(Contar("HistoAverEqui"), 2);
  // The question declined: no dialog.
  respuestas.EnCola({1});
  EXPECT_EQ(p.EliminarRegistrosEquipo(cancelar), -1);
  EXPECT_EQ(pedidos, 2);

  // The dialog starts from the window's filter; a group without the
  // breakdown deletes nothing, but is the window's filter (saved).
  TFiltroHistoAverEqui visto;
  const auto elegir = [&](int grupo) {
    return [&, grupo](TFiltroHistoAverEqui& c) {
      visto = c;
      c.Grupo = grupo;
      return true;
    };
  };
  EXPECT_EQ(p.EliminarRegistrosEquipo(elegir(frenos_)), 0);
  EXPECT_EQ(visto.Grupo, 0);
  EXPECT_EQ(p.Filtro().Grupo, frenos_);
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("HistoAverEqui", "CodGrupo", ""), QString::number(frenos_));
  EXPECT_EQ(Contar("HistoAverEqui"), 2);
  // MOTOR: B1 goes with its lines and groups; the other machine's stays.
  p.EliminarFiltro();
  EXPECT_EQ(p.EliminarRegistrosEquipo(elegir(motor_)), 1);
  EXPECT_EQ(visto.Grupo, 0);
  EXPECT_EQ(LineasHisto(b1_), 0);
  EXPECT_EQ(Contar("HistoAverEqui", " Where Codigo = " + Cod(otra)), 1);
}

TEST_F(BorradoFiltradoHistoAverEquiTest, TodosLosRegistrosSeCinenALaEmpresaDeLaConfiguracion) {
  const int sur = Catalogo("Empresas", "EMPRESA", "SUR SA");
  const int otra = OtraArchivada(sur);
  Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(88)}, {"EMPRESA", engine::TValue(sur)}});
  {
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Update HistoEquipos Set Empresa = :e Where Cod_Equi = :c"});
    q.Param("e").SetAsInteger(empresa_);
    q.Param("c").SetAsInteger(e1_);
    q.Ejecutar();
  }
  platform::TIniFile(ini_).WriteString("HistoAverEqui", "CodEmpresa", QString::number(sur));
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  TPaginaHistoAverEqui p(ctx(), estado_histo_, ini_);
  p.Mostrar();
  // The company counts as a filter in force, and "Eliminar Filtro" keeps it.
  EXPECT_EQ(p.Filtro().Empresa, sur);
  EXPECT_TRUE(estado_histo_.AccionHabilitada("AccionEliminarFiltroHistoAver"));
  EXPECT_TRUE(p.TextoFiltroAverias().contains("SUR SA"));
  p.EliminarFiltro();
  EXPECT_EQ(p.Filtro().Empresa, sur);
  EXPECT_TRUE(estado_histo_.AccionHabilitada("AccionEliminarFiltroHistoAver"));

  const TPedirFiltroHistoAverEqui aceptar = [](TFiltroHistoAverEqui&) { return true; };
  TProgresoPaginaHistoAverEqui progreso;
  EXPECT_EQ(p.EliminarTodos(aceptar, &progreso), 1);
  EXPECT_EQ(Contar("HistoAverEqui", " Where Codigo = " + Cod(otra)), 0);
  EXPECT_EQ(LineasHisto(b1_), 4);  // NORTE SL's archived machine untouched
  // One step per archived machine of the company.
  EXPECT_EQ(progreso.sucesos, (std::vector<std::string>{"abrir Borrando", "paso", "paso", "cerrar"}));
  EXPECT_EQ(Contar("HistoEquipos"), 3);
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

// The history report's staging runs under "Generando Informe", one step per
// archived machine; "Eliminar registro" of an archived machine under the
// window's own caption, one step per table, and a failure deletes nothing.
TEST_F(PaginaHistoAverEquiTest, ElInformeYEliminarEquipoMuestranSuProgreso) {
  using Sucesos = std::vector<std::string>;
  Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(77)}, {"MATRI_EQUI", engine::TValue("Z-0077")}});
  common::TRespuestasSimuladas respuestas;
  TPaginaHistoAverEqui p(ctx(), estado_histo_, ini_);
  p.Mostrar();
  TProgresoPaginaHistoAverEqui progreso;
  EXPECT_TRUE(p.Imprimir(TAlcanceAveriasEqui::Todos, {}, &progreso).has_value());
  EXPECT_EQ(progreso.sucesos, (Sucesos{"abrir Informe", "paso", "paso", "cerrar"}));
  EXPECT_EQ(Contar("ListaHistoAverEqui", "", calc::TBase::Local), 1);

  // A failure after the first table: the window closes, nothing deleted.
  progreso.sucesos.clear();
  respuestas.EnCola({0});
  EXPECT_FALSE(EliminarEquipoArchivadoConProgreso(ctx(), e1_, &progreso, [](int n, int) {
    if (n == 2) throw std::runtime_error("disco lleno");
  }));
  EXPECT_EQ(progreso.sucesos, (Sucesos{"abrir Actualizando", "paso", "paso", "cerrar"}));
  EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith(QStringLiteral("Error al ELIMINAR registro.")));
  EXPECT_EQ(Contar("HistoEquipos", " Where Cod_Equi = " + Cod(e1_)), 1);
  EXPECT_EQ(LineasHisto(b1_), 4);

  // Declined: no window; accepted: every step, the machine and its archive gone.
  progreso.sucesos.clear();
  p.ElegirEquipo(e1_);
  respuestas.EnCola({1});
  EXPECT_FALSE(p.EliminarEquipo(&progreso));
  EXPECT_TRUE(progreso.sucesos.empty());
  respuestas.EnCola({0});
  EXPECT_TRUE(p.EliminarEquipo(&progreso));
  ASSERT_GE(progreso.sucesos.size(), 3u);
  EXPECT_EQ(progreso.sucesos.front(), "abrir Actualizando");
  EXPECT_EQ(progreso.sucesos.back(), "cerrar");
  EXPECT_EQ(Contar("HistoEquipos", " Where Cod_Equi = " + Cod(e1_)), 0);
  EXPECT_EQ(Contar("HistoAverEqui"), 0);
  EXPECT_EQ(LineasHisto(b1_), 0);
  EXPECT_EQ(p.Equipos().size(), 1u);
}

}  // namespace
}  // namespace equipos::testing
