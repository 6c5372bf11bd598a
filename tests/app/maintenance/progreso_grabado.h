// A progress window stand-in for the maintenance runs: it records what the
// run did with it, and the test can put its own events between ("elegir",
// a message), so the order shows.
#pragma once

#include <string>
#include <vector>

#include "app/maintenance/progreso_mantto.h"
#include "common/mensajes.h"

namespace mantto::testing {

class TProgresoGrabado final : public IProgresoMantto {
 public:
  void Abrir(TTituloProgreso titulo) override {
    static const char* const kTitulos[] = {"Actualizando", "Informe", "PasaExcel"};
    EXPECT_FALSE(abierto_) << "opened twice";
    abierto_ = true;
    Anotar(std::string("abrir ") + kTitulos[static_cast<int>(titulo)]);
  }
  void Avanzar() override {
    EXPECT_TRUE(abierto_) << "a step with the window closed";
    if (!pasos_.empty() && pasos_.back().rfind("pasos ", 0) == 0) {
      pasos_.back() = "pasos " + std::to_string(std::stoi(pasos_.back().substr(6)) + 1);
    } else {
      pasos_.push_back("pasos 1");
    }
  }
  void Cerrar() override {
    EXPECT_TRUE(abierto_) << "closed while not open";
    abierto_ = false;
    Anotar("cerrar");
  }
  void Anotar(const std::string& suceso) { pasos_.push_back(suceso); }
  // For TRespuestasSimuladas: each message shown goes in as
  // "mensaje: <text>", answered with the default button.
  common::TRespuestasSimuladas::Responder Mensajes() {
    return [this](const common::TDialogoMostrado& d) {
      Anotar("mensaje: " + d.texto.toStdString());
      return 0;
    };
  }
  bool Abierto() const { return abierto_; }
  // The events in order; a run of steps is one entry "pasos N".
  const std::vector<std::string>& Pasos() const { return pasos_; }

 private:
  bool abierto_ = false;
  std::vector<std::string> pasos_;
};

}  // namespace mantto::testing
