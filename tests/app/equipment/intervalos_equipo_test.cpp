// Maintenance intervals by scope: rows by (machine, task), one next-due row
// per machine and task, pending rows rebuilt, deletions that keep what
// stays.
#include <stdexcept>

#include "app/calc/renombrar.h"
#include "app/equipment/intervalos_equipo.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

class IntervalosEquipoTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    estado().Config.Horas_Equipos = 300;
    estado().FiltroEquipos.Estado = 3;  // "En Servicio y Taller"
    toyota_ = Catalogo("MarcasEqui", "MARCA", "TOYOTA");
    himoinsa_ = Catalogo("MarcasEqui", "MARCA", "HIMOINSA");
    fbe_ = Catalogo("ModelosEqui", "MODELO", "8FBE");
    hyw_ = Catalogo("ModelosEqui", "MODELO", "HYW");
    engrase_ = Catalogo("TareasManttoEqui", "TAREA", "ENGRASE");
    e1_ = Maquina("E1", "0", 1000.5, toyota_, "TOYOTA", fbe_, "8FBE");
    e2_ = Maquina("E2", "0", 200, toyota_, "TOYOTA", fbe_, "8FBE");
    e3_ = Maquina("E3", "0", 0, himoinsa_, "HIMOINSA", hyw_, "HYW");
  }
  TIntervaloEqui Engrase(int meses, int horas, int alcance) {
    TIntervaloEqui i;
    i.Tarea = engrase_;
    i.STarea = "ENGRASE";
    i.Meses = meses;
    i.Horas = horas;
    i.Alcance = alcance;
    return i;
  }
  int Prox(int equipo) { return Contar("ProxManttoEqui", " Where Cod_Equipo = " + Cod(equipo)); }
  double ProxCampo(int equipo, const std::string& campo) {
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Select " + campo + " From ProxManttoEqui Where Cod_Equipo = " + Cod(equipo)});
    return calc::Numero(q.Abrir().Fields(0));
  }
  int toyota_ = 0, himoinsa_ = 0, fbe_ = 0, hyw_ = 0, engrase_ = 0, e1_ = 0, e2_ = 0, e3_ = 0;
};

TEST_F(IntervalosEquipoTest, MarcaYModeloYLuegoTodosSinTocarLoQueYaTiene) {
  EXPECT_EQ(AnadirIntervalo(ctx(), e1_, Engrase(3, 250, 2)), (std::vector<int>{e1_, e2_}));
  EXPECT_EQ(Contar("IntervalosEqui", " Where Aplicado = 2"), 2);
  EXPECT_EQ(Contar("IntervalosEqui", " Where Cod_Equi = " + Cod(e3_)), 0);
  const double abril = calc::DiaMotor(QDate(2024, 4, 10));
  EXPECT_DOUBLE_EQ(ProxCampo(e1_, "FechaProxMantto"), abril);
  EXPECT_DOUBLE_EQ(ProxCampo(e1_, "HorasProxMantto"), 1250.5);
  EXPECT_DOUBLE_EQ(ProxCampo(e2_, "HorasProxMantto"), 450.0);
  for (int e : {e1_, e2_}) {
    EXPECT_EQ(Textos("QMttoPdteEqui", "ESTADO", " Where Cod_Equipo = " + Cod(e)),
              std::vector<std::string>{"Faltan 250,00 Horas"});
    EXPECT_EQ(Contar("QManttoEqui", " Where Cod_Equipo = " + Cod(e)), 1);
  }

  EXPECT_EQ(AnadirIntervalo(ctx(), e1_, Engrase(6, 0, 1)), std::vector<int>{e3_});
  EXPECT_DOUBLE_EQ(ProxCampo(e3_, "FechaProxMantto"), calc::DiaMotor(QDate(2024, 7, 10)));
  EXPECT_DOUBLE_EQ(ProxCampo(e1_, "FechaProxMantto"), abril);
  EXPECT_EQ(Textos("IntervalosEqui", "APLICADO", " Where Cod_Equi = " + Cod(e1_)).size(), 1u);
  EXPECT_DOUBLE_EQ(Num("IntervalosEqui", 1, "INTERVALOMESES"), 3.0);
  for (int e : {e1_, e2_, e3_}) EXPECT_EQ(Prox(e), 1) << e;
  EXPECT_TRUE(EsNulo("IntervalosEqui", 3, "INTERVALOHORAS"));
}

TEST_F(IntervalosEquipoTest, ModificarReescribeSoloLasFilasDeLaTareaYUnaFilaDePlazo) {
  AnadirIntervalo(ctx(), e1_, Engrase(3, 250, 1));
  EXPECT_EQ(ModificarIntervalo(ctx(), e3_, Engrase(0, 100, 2)), std::vector<int>{e3_});
  EXPECT_TRUE(EsNulo("IntervalosEqui", 3, "INTERVALOMESES"));
  EXPECT_EQ(Prox(e3_), 1);
  EXPECT_EQ(ProxCampo(e3_, "FechaProxMantto"), 0.0);
  // A task no machine has changes nothing.
  TIntervaloEqui otra = Engrase(1, 0, 1);
  otra.Tarea = Catalogo("TareasManttoEqui", "TAREA", "FILTROS");
  EXPECT_TRUE(ModificarIntervalo(ctx(), e1_, otra).empty());
  EXPECT_EQ(Contar("ProxManttoEqui"), 3);
}

// Editing for "Equipos del mismo Tipo" rewrites the task's interval of
// every machine of the type, whatever scope each was written with, and
// restarts their due counts from today; a machine of another type keeps
// its interval and count.
TEST_F(IntervalosEquipoTest, ModificarDelMismoTipoReescribeTodasLasDelTipoYReiniciaSuPlazo) {
  const int carretilla = Catalogo("TiposEqui", "EQUIPO", "CARRETILLA");
  for (int e : {e1_, e3_}) Cambiar("Equipos1", e, {{"TIPO_EQUI", engine::TValue(carretilla)}});
  AnadirIntervalo(ctx(), e1_, Engrase(3, 250, 0));  // E1 alone
  AnadirIntervalo(ctx(), e2_, Engrase(3, 250, 2));  // E2 by brand and model (E1 kept)
  AnadirIntervalo(ctx(), e3_, Engrase(3, 250, 0));  // E3 alone
  {
    calc::TConsulta base(ctx(), calc::TBase::Principal,
                         {"Update ProxManttoEqui Set Horas = 10, HorasProxMantto = 260"});
    base.Ejecutar();
  }
  EXPECT_EQ(ModificarIntervalo(ctx(), e1_, Engrase(6, 100, 3)), (std::vector<int>{e1_, e3_}));
  EXPECT_EQ(Contar("IntervalosEqui", " Where IntervaloMeses = 6 and IntervaloHoras = 100 and Aplicado = 3"), 2);
  EXPECT_EQ(Contar("IntervalosEqui", " Where Cod_Equi = " + Cod(e2_) + " and IntervaloMeses = 3"), 1);
  EXPECT_DOUBLE_EQ(ProxCampo(e1_, "HorasProxMantto"), 1100.5);
  EXPECT_DOUBLE_EQ(ProxCampo(e1_, "FechaProxMantto"), calc::DiaMotor(QDate(2024, 7, 10)));
  EXPECT_DOUBLE_EQ(ProxCampo(e3_, "HorasProxMantto"), 110.0);  // no hours of its own: the base stays
  EXPECT_DOUBLE_EQ(ProxCampo(e2_, "HorasProxMantto"), 260.0);
}

TEST_F(IntervalosEquipoTest, BorrarSoloLoQueCoincideYNuncaLasTareasHechas) {
  AnadirIntervalo(ctx(), e1_, Engrase(3, 250, 2));
  ModificarIntervalo(ctx(), e2_, Engrase(4, 250, 0));  // E2 now differs
  Insertar("TareasMttoEquiRealizadas", {{"COD_EQUIPO", engine::TValue(e1_)}, {"TAREA", engine::TValue(engrase_)}});
  EXPECT_EQ(BorrarIntervalo(ctx(), e1_, Engrase(3, 250, 2)), std::vector<int>{e1_});
  EXPECT_EQ(Contar("IntervalosEqui", " Where Cod_Equi = " + Cod(e1_)), 0);
  EXPECT_EQ(Prox(e1_), 0);
  EXPECT_EQ(Contar("QMttoPdteEqui", " Where Cod_Equipo = " + Cod(e1_)), 0);
  EXPECT_EQ(Contar("TareasMttoEquiRealizadas"), 1);
  // E2's interval stays with its due and pending rows.
  EXPECT_EQ(Contar("IntervalosEqui", " Where Cod_Equi = " + Cod(e2_)), 1);
  EXPECT_EQ(Prox(e2_), 1);
  EXPECT_EQ(Contar("QMttoPdteEqui", " Where Cod_Equipo = " + Cod(e2_)), 1);
}

TEST_F(IntervalosEquipoTest, UnFalloEnLaPasadaNoDejaNadaYFaltanDatosNoEscribe) {
  EXPECT_THROW(AnadirIntervalo(ctx(), e1_, Engrase(3, 250, 1),
                               [&](int equipo) {
                                 if (equipo == e3_) throw std::runtime_error("fallo simulado");
                               }),
               std::runtime_error);
  EXPECT_EQ(Contar("IntervalosEqui"), 0);
  EXPECT_EQ(Contar("ProxManttoEqui"), 0);
  EXPECT_FALSE(IntervaloCompleto(Engrase(0, 0, 1)));
  EXPECT_FALSE(IntervaloCompleto(Engrase(3, 0, -1)));
  EXPECT_THROW(AnadirIntervalo(ctx(), e1_, Engrase(0, 0, 1)), std::invalid_argument);
  EXPECT_EQ(Contar("IntervalosEqui"), 0);
}

// Inside the machine editor: the passes are written at once and staged
// ("A" added, "M" rewritten); Cancel puts back every interval and next-due
// row the session touched as it was (a due count restarted from a
// maintenance comes back too), removes what it added, brings back what it
// deleted and rebuilds the pending rows; Accept leaves no staging letter.
TEST_F(IntervalosEquipoTest, EnElEditorCancelarDevuelveLoQueHabiaYAceptarQuitaLasMarcas) {
  AnadirIntervalo(ctx(), e1_, Engrase(3, 250, 2));
  {
    calc::TConsulta base(ctx(), calc::TBase::Principal,
                         {"Update ProxManttoEqui Set Horas = 900, HorasProxMantto = 1150 Where Cod_Equipo = " + Cod(e1_)});
    base.Ejecutar();
  }
  const std::vector<std::string> pendientes_e2 = Textos("QMttoPdteEqui", "ESTADO", " Where Cod_Equipo = " + Cod(e2_));
  TIntervaloEqui filtros = Engrase(1, 0, 1);
  filtros.Tarea = Catalogo("TareasManttoEqui", "TAREA", "FILTROS");
  filtros.STarea = "FILTROS";
  {
    TIntervalosEnEdicion s(ctx(), e1_);
    EXPECT_FALSE(s.HayCambios());
    EXPECT_EQ(s.Modificar(Engrase(1, 100, 0)), std::vector<int>{e1_});
    EXPECT_EQ(Textos("IntervalosEqui", "ACCION", " Where Cod_Equi = " + Cod(e1_)), std::vector<std::string>{"M"});
    EXPECT_DOUBLE_EQ(ProxCampo(e1_, "HorasProxMantto"), 1100.5);
    EXPECT_EQ(s.Anadir(filtros), (std::vector<int>{e1_, e2_, e3_}));
    EXPECT_EQ(Contar("IntervalosEqui", " Where Accion = 'A'"), 3);
    EXPECT_EQ(s.Borrar(Engrase(3, 250, 2)), std::vector<int>{e2_});  // E1's differs now
    EXPECT_TRUE(s.HayCambios());
    s.Cancelar();
    EXPECT_FALSE(s.HayCambios());
  }
  EXPECT_EQ(Contar("IntervalosEqui"), 2);
  EXPECT_EQ(Contar("IntervalosEqui", " Where Tarea = " + Cod(engrase_) + " and IntervaloMeses = 3 and IntervaloHoras = 250"), 2);
  EXPECT_EQ(Contar("IntervalosEqui", " Where Accion = 'A' or Accion = 'M'"), 0);
  EXPECT_EQ(Contar("ProxManttoEqui", " Where Tarea = " + Cod(filtros.Tarea)), 0);
  EXPECT_DOUBLE_EQ(ProxCampo(e1_, "Horas"), 900.0);
  EXPECT_DOUBLE_EQ(ProxCampo(e1_, "HorasProxMantto"), 1150.0);
  EXPECT_EQ(Prox(e2_), 1);
  EXPECT_DOUBLE_EQ(ProxCampo(e2_, "HorasProxMantto"), 450.0);
  EXPECT_EQ(Textos("QMttoPdteEqui", "ESTADO", " Where Cod_Equipo = " + Cod(e2_)), pendientes_e2);
  EXPECT_EQ(Contar("QMttoPdteEqui", " Where Cod_Equipo = " + Cod(e3_)), 0);

  // A row added then rewritten stays "A" until Accept, which clears it.
  TIntervalosEnEdicion s(ctx(), e1_);
  filtros.Alcance = 0;
  s.Anadir(filtros);
  filtros.Meses = 2;
  s.Modificar(filtros);
  EXPECT_EQ(Textos("IntervalosEqui", "ACCION", " Where Tarea = " + Cod(filtros.Tarea)), std::vector<std::string>{"A"});
  s.Aceptar();
  s.Olvidar();
  s.Cancelar();  // nothing kept: nothing to put back
  EXPECT_EQ(Contar("IntervalosEqui", " Where Accion = 'A' or Accion = 'M'"), 0);
  EXPECT_EQ(Contar("IntervalosEqui", " Where Tarea = " + Cod(filtros.Tarea) + " and IntervaloMeses = 2"), 1);
}

TEST_F(IntervalosEquipoTest, RenombrarLaMarcaLlegaAEquiposIntervalosYPendientes) {
  AnadirIntervalo(ctx(), e1_, Engrase(3, 250, 2));
  calc::RenombrarValorEnTablas(ctx(), QStringLiteral("TOYOTA MH"), QStringLiteral("TOYOTA"), "MarcaEqui");
  const std::vector<std::string> dos = {"TOYOTA MH", "TOYOTA MH"};
  EXPECT_EQ(Textos("Equipos1", "S_MARCA_EQUI", " Where Marca_Equi = " + Cod(toyota_)), dos);
  EXPECT_EQ(Textos("IntervalosEqui", "S_MARCA"), dos);
  EXPECT_EQ(Textos("QManttoEqui", "S_MARCA_EQUI"), dos);
  EXPECT_EQ(Textos("Equipos1", "S_MARCA_EQUI", " Where Codigo = " + Cod(e3_)), std::vector<std::string>{"HIMOINSA"});
}

}  // namespace
}  // namespace equipos::testing
