/*
 * Gives each test a running server on its own copy of a folder that is built once per process. The
 * first TServidorPrueba triggers the build through PlantillaServidor; later ones only copy the
 * result and start a server on it. If the build fails no server is started, Puerto() stays 0, and
 * ServidorTest::SetUp stops the test showing the tool's output. Passwords are computed from the
 * user name, so the template, the password files and the connecting program agree without passing
 * them around.
 */
#include "tests/app/shell/core/servidor_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "tests/schema/tool_run.h"
#include "tests/support/carpeta_prueba.h"

namespace app::shell::testing {

std::string TServidorPrueba::Clave(const std::string& usuario) { return "Clave-" + usuario + "-1"; }

namespace servidor_fixture {

// The server folder crear_bd makes for the tests' day and users, made once
// per test process and copied for each test: every test starts on the same
// fresh folder a run of crear_bd leaves (no path of its own inside), without
// the seconds each run takes.
class TPlantillaServidor {
 public:
  // The process id in the name keeps test processes running side by side apart. Since ids are
  // reused, a folder left under the same name is removed first.
  TPlantillaServidor()
      : carpeta_((std::filesystem::temp_directory_path() / ("garvento-srv-" + std::to_string(::getpid()))).string()) {
    std::filesystem::remove_all(carpeta_);
    std::filesystem::create_directories(carpeta_);
    std::string usuarios;
    for (const auto& [nombre, rol] : {std::pair<std::string, std::string>{"Admin", "admin"},
                                      {"UsrAplicacion", "app"},
                                      {"consulta", "readonly"}}) {
      const std::string fichero = carpeta_ + "/" + nombre + ".pw";
      // The temporary stream closes at the end of the statement, so the file is complete before
      // the tool reads it.
      std::ofstream(fichero) << TServidorPrueba::Clave(nombre) << "\n";
      // Adds one argument group per user, such as " --user Admin:<folder>/Admin.pw:admin".
      usuarios += " --user " + nombre + ":" + fichero + ":" + rol;
    }
    const auto hecho = schema::testing::RunTool(std::string(CREAR_BD_PATH) + " --server " + Servidor() + " --today " +
                                                DiaPrueba().toString("yyyy-MM-dd").toStdString() + usuarios);
    // The output is kept even when the tool fails, because it is what the failed test shows.
    salida_ = hecho.output;
    hecha_ = hecho.status == 0;
  }
  ~TPlantillaServidor() {
    // With an error_code remove_all reports a failure instead of throwing, and an exception
    // leaving a destructor would end the process.
    std::error_code error;
    std::filesystem::remove_all(carpeta_, error);
  }
  // The object owns its folder; a copy would delete it while the other still needed it.
  TPlantillaServidor(const TPlantillaServidor&) = delete;
  TPlantillaServidor& operator=(const TPlantillaServidor&) = delete;

  std::string Servidor() const { return carpeta_ + "/srv"; }
  bool Hecha() const { return hecha_; }
  const std::string& Salida() const { return salida_; }

 private:
  std::string carpeta_;
  std::string salida_;
  bool hecha_ = false;
};

const TPlantillaServidor& PlantillaServidor() {
  // Built on the first call and destroyed at process exit, which removes the folder.
  static const TPlantillaServidor plantilla;
  return plantilla;
}

}  // namespace servidor_fixture

TServidorPrueba::TServidorPrueba(const TCarpetaTemporal& carpeta) : carpeta_(carpeta.Ruta("srv")) {
  // The template's password files lie beside its srv folder and are not copied with it, so each
  // test writes its own.
  for (const char* nombre : {"Admin", "UsrAplicacion", "consulta"})
    std::ofstream(carpeta.Ruta(std::string(nombre) + ".pw")) << Clave(nombre) << "\n";
  const servidor_fixture::TPlantillaServidor& plantilla = servidor_fixture::PlantillaServidor();
  salida_ = plantilla.Salida();
  if (!plantilla.Hecha()) return;
  garvento::testing::CopiarArbol(plantilla.Servidor(), carpeta_);
  servidor_ = std::make_unique<engine::testing::TServerProcess>(ENGINESRV_PATH,
                                                                std::vector<std::string>{"--folder", carpeta_});
}

void TServidorPrueba::Parar(bool matar) {
  if (matar) {
    // As a crash: the server process of this folder gets SIGKILL.
    for (const auto& entrada : std::filesystem::directory_iterator("/proc")) {
      std::ifstream cmdline(entrada.path() / "cmdline");
      // Arguments in cmdline are separated by NUL bytes, so the whole file is read raw. Entries of
      // /proc that are not processes give an empty text and fail the test below, before stoi sees
      // their name.
      std::string texto((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
      // The program path must come first and this test's folder must appear too, so servers of
      // other tests are left alone.
      if (texto.find(ENGINESRV_PATH) == 0 && texto.find(carpeta_) != std::string::npos)
        ::kill(std::stoi(entrada.path().filename().string()), SIGKILL);
    }
  }
  // Runs in both cases; from here on Puerto() answers 0.
  servidor_.reset();
}

int PuertoLibre() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0, which asks the system to pick a free one; getsockname then tells
  // which.
  sockaddr_in direccion{};
  direccion.sin_family = AF_INET;
  direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(s, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) != 0) {
    ::close(s);
    // 0 means that no port could be bound.
    return 0;
  }
  socklen_t largo = sizeof direccion;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&direccion), &largo);
  ::close(s);
  return ntohs(direccion.sin_port);
}

TValoresDialogoConexion ValoresPara(int puerto, const std::string& usuario, const std::string& clave) {
  TValoresDialogoConexion v;
  // The loopback address with each group padded to three digits.
  v.Ip = "127.000.000.001";
  v.Puerto = QString::number(puerto);
  v.Usuario = QString::fromStdString(usuario);
  v.Password = QString::fromStdString(clave);
  return v;
}

void ServidorTest::SetUp() {
  ShellTest::SetUp();
  servidor_ = std::make_unique<TServidorPrueba>(carpeta_);
  // A fatal failure here keeps the test body from running without a server.
  ASSERT_GT(servidor_->Puerto(), 0) << servidor_->Salida();
  programa_->Claves.Aplicacion = TServidorPrueba::Clave("UsrAplicacion");
}

}  // namespace app::shell::testing
