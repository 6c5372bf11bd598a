// The modules' registry: what a module registers is found by kind and code
// or name, a module registers once, and the programming errors (a name or
// code given twice, a window asked for under another signature, a missing
// window opened) are refused, not guessed at.
#include <gtest/gtest.h>

#include <QString>

#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"

namespace app::shell {
namespace {

class TPaginaPrueba : public IPaginaModulo {
 public:
  explicit TPaginaPrueba(int* hechas) { ++*hechas; }
  void Mostrar(QWidget*) override {}
  std::vector<TGridAbierto> Grids() const override { return {}; }
};

// A module's registration as a registration unit writes it.
void RegistrarPrueba(TRegistroModulos& r, int* paginas, std::vector<std::string>* abiertos) {
  if (!r.Modulo("prueba")) return;
  r.Pagina(16, [paginas](const TEntornoModulos&) { return std::make_unique<TPaginaPrueba>(paginas); });
  r.Catalogo(TCatalogo::Talleres, [abiertos](const TEntornoModulos&) {
    abiertos->push_back("talleres");
    return true;
  });
  r.Aviso(TAccionAviso::ControlPendiente, [abiertos](const TEntornoModulos&) {
    abiertos->push_back("controles");
    return false;
  });
  r.Accion("AccionFiltroHistoMatri", [abiertos](const TEntornoModulos&) {
    abiertos->push_back("filtro");
    return true;
  });
  r.Ventana<int(int, const QString&)>("TFormPrueba", [](int n, const QString& t) { return n + t.size(); });
  r.Subpagina<int(int)>("TFormPagina", "TsPrueba", [](int n) { return 2 * n; });
}

TEST(RegistroModulosTest, WhatAModuleRegistersIsFoundByKindAndName) {
  TRegistroModulos r;
  int paginas = 0;
  std::vector<std::string> abiertos;
  RegistrarPrueba(r, &paginas, &abiertos);
  // A second registration of the same module adds nothing (and raises
  // nothing), so fixtures may register what they need every time.
  RegistrarPrueba(r, &paginas, &abiertos);
  EXPECT_EQ(r.Modulos(), std::vector<std::string>{"prueba"});
  EXPECT_TRUE(r.Registrado("prueba"));
  EXPECT_FALSE(r.Registrado("breakdowns"));

  TPrograma programa;
  const TEntornoModulos entorno{programa, nullptr, {}, {}, {}};
  ASSERT_NE(r.BuscarPagina(16), nullptr);
  EXPECT_EQ(r.BuscarPagina(15), nullptr);
  EXPECT_NE((*r.BuscarPagina(16))(entorno), nullptr);
  EXPECT_EQ(paginas, 1);
  EXPECT_EQ(r.Paginas(), std::vector<std::uint8_t>{16});

  ASSERT_NE(r.BuscarCatalogo(TCatalogo::Talleres), nullptr);
  EXPECT_EQ(r.BuscarCatalogo(TCatalogo::Marcas), nullptr);
  EXPECT_TRUE((*r.BuscarCatalogo(TCatalogo::Talleres))(entorno));
  EXPECT_FALSE((*r.BuscarAviso(TAccionAviso::ControlPendiente))(entorno));
  EXPECT_EQ(r.BuscarAviso(TAccionAviso::ManttoPdte), nullptr);
  EXPECT_TRUE((*r.BuscarAccion("AccionFiltroHistoMatri"))(entorno));
  EXPECT_EQ(r.BuscarAccion("AccionFiltroMatri"), nullptr);
  EXPECT_EQ(abiertos, (std::vector<std::string>{"talleres", "controles", "filtro"}));
  EXPECT_EQ(r.Acciones(), std::vector<std::string>{"AccionFiltroHistoMatri"});

  EXPECT_EQ((r.AbrirVentana<int(int, const QString&)>("TFormPrueba")(3, "abcd")), 7);
  EXPECT_EQ(r.BuscarVentana<int(int, const QString&)>("TFormOtra"), nullptr);
  EXPECT_EQ(r.Ventanas(), std::vector<std::string>{"TFormPrueba"});
  ASSERT_NE((r.BuscarSubpagina<int(int)>("TFormPagina", "TsPrueba")), nullptr);
  EXPECT_EQ((*r.BuscarSubpagina<int(int)>("TFormPagina", "TsPrueba"))(21), 42);
  EXPECT_EQ((r.BuscarSubpagina<int(int)>("TFormPagina", "TsOtra")), nullptr);
  EXPECT_EQ((r.BuscarSubpagina<int(int)>("TFormOtraPagina", "TsPrueba")), nullptr);
}

TEST(RegistroModulosTest, ProgrammingErrorsAreRefused) {
  TRegistroModulos r;
  r.Pagina(19, [](const TEntornoModulos&) { return std::unique_ptr<IPaginaModulo>(); });
  r.Catalogo(TCatalogo::Cargos, [](const TEntornoModulos&) { return true; });
  r.Aviso(TAccionAviso::CaducaAdr, [](const TEntornoModulos&) { return true; });
  r.Accion("AccionPersonal", [](const TEntornoModulos&) { return true; });
  r.Ventana<void()>("TFormPrueba", [] {});
  // The same code or name from a second module.
  EXPECT_THROW(r.Pagina(19, [](const TEntornoModulos&) { return std::unique_ptr<IPaginaModulo>(); }),
               std::logic_error);
  EXPECT_THROW(r.Catalogo(TCatalogo::Cargos, [](const TEntornoModulos&) { return true; }), std::logic_error);
  EXPECT_THROW(r.Aviso(TAccionAviso::CaducaAdr, [](const TEntornoModulos&) { return true; }), std::logic_error);
  EXPECT_THROW(r.Accion("AccionPersonal", [](const TEntornoModulos&) { return true; }), std::logic_error);
  EXPECT_THROW(r.Ventana<int()>("TFormPrueba", [] { return 1; }), std::logic_error);
  // Registering nothing.
  EXPECT_THROW(r.Accion("AccionVacia", {}), std::logic_error);
  EXPECT_THROW(r.Ventana<void()>("TFormVacia", {}), std::logic_error);
  EXPECT_THROW(r.Inicio({}), std::logic_error);
  // A window asked for under another signature than its module declared.
  EXPECT_THROW(r.BuscarVentana<int()>("TFormPrueba"), std::logic_error);
  // Opening a window no module registered says which.
  try {
    r.AbrirVentana<void()>("TFormEdMaterialRep");
    ADD_FAILURE() << "no error";
  } catch (const ENoRegistrado& e) {
    EXPECT_STREQ(e.what(), "La ventana TFormEdMaterialRep no está registrada");
  }
}

TEST(RegistroModulosTest, ObjectsByType) {
  TRegistroModulos r;
  EXPECT_EQ(r.Objeto<TPrograma>(), nullptr);
  TPrograma programa;
  r.Objeto<TPrograma>(&programa);
  EXPECT_EQ(r.Objeto<TPrograma>(), &programa);
  EXPECT_EQ(r.Objeto<TEstadoPrograma>(), nullptr);
  r.Objeto<TPrograma>(nullptr);
  EXPECT_EQ(r.Objeto<TPrograma>(), nullptr);
}

}  // namespace
}  // namespace app::shell
