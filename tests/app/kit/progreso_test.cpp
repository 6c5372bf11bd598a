// A run's progress: each caption kind sets the program-wide mode that
// gives its caption, and a phase closes the window on every exit path.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/kit/progreso.h"

namespace kit::progreso_test {
namespace {

TEST(Progreso, EachKindShowsItsCaption) {
  const std::pair<TTituloProgreso, const char*> casos[] = {
      {TTituloProgreso::Actualizando, "Actualizando Bases de Datos"},
      {TTituloProgreso::Informe, "Generando Informe"},
      {TTituloProgreso::PasaExcel, "Pasando datos a Excel"},
      {TTituloProgreso::PasaHistorico, "Pasando Datos al Histórico"},
      {TTituloProgreso::Borrando, "Borrando Datos"},
      {TTituloProgreso::Restaurando, "Restaurando Datos"}};
  for (const auto& [titulo, texto] : casos) {
    const auto modo = ModoDeTitulo(titulo);
    std::optional<common::TModoProgreso> activo;
    if (modo) activo.emplace(*modo);
    EXPECT_EQ(common::TituloProgresoActual(), QString::fromUtf8(texto));
  }
}

class TProgresoAnotado final : public IProgreso {
 public:
  void Abrir(TTituloProgreso) override { sucesos.push_back("abrir"); }
  void Avanzar() override { sucesos.push_back("paso"); }
  void Cerrar() override { sucesos.push_back("cerrar"); }
  std::vector<std::string> sucesos;
};

TEST(Progreso, APhaseClosesTheWindowAlsoOnAFailure) {
  TProgresoAnotado progreso;
  EXPECT_THROW(
      {
        TFaseProgreso fase(&progreso, TTituloProgreso::Informe);
        fase.Avanzar();
        throw std::runtime_error("stop");
      },
      std::runtime_error);
  EXPECT_EQ(progreso.sucesos, (std::vector<std::string>{"abrir", "paso", "cerrar"}));
  // Without a window a phase does nothing.
  TFaseProgreso sin(nullptr, TTituloProgreso::Informe);
  sin.Avanzar();
}

}  // namespace
}  // namespace kit::progreso_test
